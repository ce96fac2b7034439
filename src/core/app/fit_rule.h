#pragma once
// The fit rule of the main view: a picture that fits is never enlarged, a larger one is shown one
// percentage point below the zoom at which it just fits.

namespace vx::app {

/// The zoom (percent) the view is set to: 100 when viewW >= imageW and viewH >= imageH, otherwise
/// F - 1 with F = 100 * min(viewH / imageH, viewW / imageW) in double. 4000 x 3000 in 800 x 600:
/// F = 20, zoom 19. An empty picture (width or height < 1) gives 100.
double fitZoom(int imageW, int imageH, int viewW, int viewH);

/// The whole zoom the view settles on: the zoom slider's rounding of fitZoom (half to even),
/// clamped to the slider range 1..800.
int fitZoomPercent(int imageW, int imageH, int viewW, int viewH);

/// Slider range of the zoom.
inline constexpr int kMinZoom = 1, kMaxZoom = 800;

}  // namespace vx::app
