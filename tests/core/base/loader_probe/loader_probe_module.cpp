// A module for the loader's tests: one entry, which gives the address of a value inside the module.
namespace {
int value = 42;
}  // namespace

extern "C" __attribute__((visibility("default"))) int* vx_loader_probe() { return &value; }
