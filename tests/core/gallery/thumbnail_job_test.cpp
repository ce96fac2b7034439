// The background rebuild: the cells computed side by side on the job's threads are the bytes of the
// serial rebuild for every grid mode, come in slot order, use the settings of the moment the
// rebuild began, and stop coming once the job is cancelled.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "core/base/parallel.h"
#include "core/document/document.h"
#include "core/gallery/gallery.h"
#include "core/gallery/thumbnail_job.h"
#include "gallery_fixture.h"
#include "support/test_support.h"

namespace vx::gallery {
namespace {

using document::Document;
using test::sameImage;

// Order matters here: commitToBase takes over whatever the working image holds at that moment, so
// img has to be set first. Afterwards base and working image are equal, which is the state the
// tests start from.
void open(Document& doc, const Image& img) {
    doc.setWorkingImage(img);
    doc.commitToBase();
}

// What a job handed over, collected from its threads.
struct Collected {
    // Guards the fields below while the job runs, since the callbacks write them from the job's
    // threads. A test may read them without the lock once wait() has returned.
    std::mutex m;
    std::condition_variable cv;
    std::vector<ReadyCell> cells;
    int finishedCalls = 0;
    bool complete = false;

    // The returned callback captures this, so a Collected must outlive the job it is given to; the
    // tests declare it before the job. push_back keeps the order of arrival, and that lets a test
    // compare index i with the slot number.
    ThumbnailJob::CellDone cellDone() {
        return [this](ReadyCell c) {
            std::lock_guard lock(m);
            cells.push_back(std::move(c));
            cv.notify_all();
        };
    }
    // Counts the calls instead of setting a flag, so a job that reports its end twice is noticed
    // as well as one that stays silent. For a silent job complete also keeps its initial false.
    ThumbnailJob::Finished finished() {
        return [this](bool done) {
            std::lock_guard lock(m);
            ++finishedCalls;
            complete = done;
        };
    }
};

// The serial rebuild of category k, mode m, and its messages.
struct Serial {
    std::vector<Image> cells;
    std::vector<std::string> messages;
    int selected = -1;
};
// Builds a fresh Document and Gallery on each call, so nothing carries over between reference
// runs. Settings, category and mode are assigned directly before rebuildCurrent, which works on
// the state it finds at that moment. Its return value is not kept; callers check the number of
// cells instead.
Serial serialRebuild(const Image& photo, int k, int m, const EffectSettings& settings) {
    Document doc;
    open(doc, photo);
    Gallery g;
    g.settings = settings;
    g.category = k;
    g.mode[size_t(k)] = m;
    Serial out;
    g.rebuildCurrent(doc, &out.messages);
    out.cells = g.grids[size_t(k)].cells;
    out.selected = g.grids[size_t(k)].selected;
    return out;
}

// Every grid mode of every category, each with the thread counts it is tried with.
struct ModeCase {
    // The thread count matters to JobMatchesSerial alone. SerialRebuildMatchesSlotOrder uses it
    // just in the test name and sets its own counts of 1 and 8.
    int category, mode, threads;
};
// Lists each mode that has slots exactly once and deals the thread counts out in turn. The counter
// n advances only when a mode is kept, so the first kept mode gets 0, the second 1, the third 3
// and the fourth 0 again. Each mode thus runs with one count, while the suite as a whole covers
// all three.
std::vector<ModeCase> everyGridMode() {
    std::vector<ModeCase> out;
    const int threadChoices[] = {0, 1, 3};
    int n = 0;
    for (int k = 0; k < kCategoryCount; ++k)
        for (int m = 0; m < int(categories()[size_t(k)].modes.size()); ++m)
            if (findMode(k, m)->slotCount > 0) out.push_back({k, m, threadChoices[n++ % 3]});
    return out;
}

class JobMatchesSerial : public ::testing::TestWithParam<ModeCase> {};

// Takes serialRebuild as the reference and runs the job twice on the same plan: once from a copy
// of the full picture, once from a picture already reduced. The cells of the first run also go
// through storeCell, so the gallery must end up with the same selection as after the serial
// rebuild.
TEST_P(JobMatchesSerial, SameCellsSameMessagesInSlotOrder) {
    test::galleryProgramDir();
    const auto [k, m, threads] = GetParam();
    // Thumbnails of "Efekty textur" and "Blesk a osvětlení" read these two; away from the defaults
    // they show whether the job ran with the plan's settings.
    EffectSettings settings;
    settings.nightDarkness = 100;
    settings.atmosDarkness = 50;
    // A landscape photo and a portrait ramp: both reductions (to width and to height 200).
    for (const Image& photo : {test::smallPhoto(), test::rampImage(130, 260)}) {
        const Serial serial = serialRebuild(photo, k, m, settings);
        ASSERT_EQ(int(serial.cells.size()), findMode(k, m)->slotCount);

        Document doc;
        open(doc, photo);
        Gallery g;
        g.settings = settings;
        g.category = k;
        g.mode[size_t(k)] = m;
        // Has to come after settings, category and mode are assigned, because the plan captures
        // them here. The check for an empty result must precede every use of *plan.
        const std::optional<CellPlan> plan = g.beginRebuildCurrent(doc);
        ASSERT_TRUE(plan);
        ASSERT_EQ(plan->slotCount, findMode(k, m)->slotCount);
        Collected got;
        {
            // The inner scope destroys the job before the results are examined, and wait() ensures
            // its callbacks are over, so got is read below without its mutex.
            ThumbnailJob job(pictureCopy(doc.workingImage()), *plan, got.cellDone(), got.finished(), threads);
            job.wait();
        }
        EXPECT_EQ(got.finishedCalls, 1);
        EXPECT_TRUE(got.complete);
        ASSERT_EQ(got.cells.size(), serial.cells.size());
        std::vector<std::string> messages;
        for (size_t i = 0; i < got.cells.size(); ++i) {
            EXPECT_EQ(got.cells[i].slot, int(i)) << "handed over out of slot order";
            EXPECT_TRUE(sameImage(serial.cells[i], got.cells[i].picture, "job_cell")) << "slot " << i;
            // The serial list holds messages but no slot numbers, so cells without a message are
            // skipped to make the two lists comparable.
            if (!got.cells[i].message.empty()) messages.push_back(got.cells[i].message);
            // The picture is moved out here, so this must stay after the comparison above.
            // Ascending slots are required as well: storeCell refuses a slot that is not the next
            // one.
            EXPECT_TRUE(g.storeCell(*plan, got.cells[i].slot, std::move(got.cells[i].picture)));
        }
        EXPECT_EQ(messages, serial.messages);
        EXPECT_EQ(g.grids[size_t(k)].selected, serial.selected);

        // Started from the caller's reduction instead of a copy of the picture: the same cells.
        Collected fromReduced;
        // The job is a temporary that lives until the end of the full expression, hence wait() is
        // chained onto it. The Reduced wrapper selects the constructor that takes a picture
        // already brought to thumbnail size.
        ThumbnailJob(ThumbnailJob::Reduced{thumbnailSource(doc.workingImage())}, *plan, fromReduced.cellDone(),
                     fromReduced.finished(), threads)
            .wait();
        EXPECT_TRUE(fromReduced.complete);
        ASSERT_EQ(fromReduced.cells.size(), serial.cells.size());
        for (size_t i = 0; i < fromReduced.cells.size(); ++i) {
            EXPECT_EQ(fromReduced.cells[i].slot, int(i));
            EXPECT_TRUE(sameImage(serial.cells[i], fromReduced.cells[i].picture, "reduced_job_cell")) << "slot " << i;
        }
    }
}

// The serial rebuild shares its cells out over the row pool: with one thread and with several
// they are the runs of thumbnailCell one after another in slot order, messages included.
class SerialRebuildMatchesSlotOrder : public ::testing::TestWithParam<ModeCase> {};

// Computes the expected cells by calling thumbnailCell slot by slot, with no rebuild involved,
// then compares a serialRebuild on one thread and on eight against them. A cell that depended on
// its neighbours or on timing would show up as a difference.
TEST_P(SerialRebuildMatchesSlotOrder, SameCellsAndMessagesOnOneThreadAndMany) {
    test::galleryProgramDir();
    const int k = GetParam().category, m = GetParam().mode;
    EffectSettings settings;
    settings.nightDarkness = 100;
    // The thread count is shared by the whole process, so it is put back right after each rebuild.
    // That happens before the ASSERT, which leaves the function on failure and would otherwise
    // skip the restore.
    const int saved = threadCount();
    for (const Image& photo : {test::smallPhoto(), test::rampImage(130, 260)}) {
        const Image source = thumbnailSource(photo);
        std::vector<Image> expected;
        std::vector<std::string> expectedMessages;
        for (int i = 0; i < findMode(k, m)->slotCount; ++i) {
            std::string message;
            // A default Document supplies the background because serialRebuild also works on a
            // fresh Document whose background is left alone. Another colour here could make cells
            // differ for reasons unrelated to threading.
            expected.push_back(thumbnailCell(source, k, m, i, settings, Document().background(), &message));
            if (!message.empty()) expectedMessages.push_back(message);
        }
        for (int threads : {1, 8}) {
            setThreadCount(threads);
            const Serial serial = serialRebuild(photo, k, m, settings);
            setThreadCount(saved);
            ASSERT_EQ(serial.cells.size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_TRUE(sameImage(expected[i], serial.cells[i], "serial_cell")) << "slot " << i << ", " << threads;
            EXPECT_EQ(serial.messages, expectedMessages) << threads;
            // The last slot ends up selected: a grid of 14 cells gives 13.
            EXPECT_EQ(serial.selected, int(expected.size()) - 1);
        }
    }
}

// GoogleTest wants unique parameter names made of letters, digits and underscores, so the captions
// cannot be used. Category 0, mode 0 with thread count 0 becomes k0_m0_t0; category and mode alone
// already make the name unique.
INSTANTIATE_TEST_SUITE_P(Gallery, SerialRebuildMatchesSlotOrder, ::testing::ValuesIn(everyGridMode()),
                         [](const auto& info) {
                             std::string name = "k";
                             name += std::to_string(info.param.category);
                             name += "_m";
                             name += std::to_string(info.param.mode);
                             name += "_t";
                             name += std::to_string(info.param.threads);
                             return name;
                         });

INSTANTIATE_TEST_SUITE_P(Gallery, JobMatchesSerial, ::testing::ValuesIn(everyGridMode()),
                         [](const auto& info) {
                             std::string name = "k";
                             name += std::to_string(info.param.category);
                             name += "_m";
                             name += std::to_string(info.param.mode);
                             name += "_t";
                             name += std::to_string(info.param.threads);
                             return name;
                         });

TEST(ThumbnailJob, MissingDataPicturesComeBackAsMessagesWithTheUnchangedCell) {
    setProgramDir(test::scratchDir("gallery_job_no_data"));
    Document doc;
    open(doc, test::smallPhoto());
    Gallery g;
    g.category = 1;  // "Noční osvětlení", 18 night pictures
    const std::optional<CellPlan> plan = g.beginRebuildCurrent(doc);
    ASSERT_TRUE(plan);
    Collected got;
    ThumbnailJob(pictureCopy(doc.workingImage()), *plan, got.cellDone(), got.finished()).wait();
    ASSERT_EQ(got.cells.size(), 18u);
    EXPECT_NE(got.cells[0].message.find("Data/Small/Night/0.jpg"), std::string::npos) << got.cells[0].message;
    EXPECT_NE(got.cells[17].message.find("Data/Small/Night/17.jpg"), std::string::npos) << got.cells[17].message;
    EXPECT_TRUE(sameImage(thumbnailSource(test::smallPhoto()), got.cells[17].picture, "unchanged_cell"));
    // setProgramDir outlasts this test, so the folder with the data pictures is selected again for
    // whatever runs next.
    test::galleryProgramDir();
}

TEST(ThumbnailJob, SettingsAreTheOnesOfTheMomentTheRebuildBegan) {
    test::galleryProgramDir();
    const Image photo = test::smallPhoto();
    const Serial before = serialRebuild(photo, 5, 2, EffectSettings{});  // "Efekty textur", defaults
    Document doc;
    open(doc, photo);
    Gallery g;
    g.category = 5;
    g.mode[5] = 2;
    const std::optional<CellPlan> plan = g.beginRebuildCurrent(doc);
    ASSERT_TRUE(plan);
    // These changes fall between taking the plan and starting the job. Night darkness does affect
    // the thumbnails of this mode, so a job reading the gallery's live settings would produce
    // cells unlike the default ones in before.
    g.settings.nightDarkness = 100;  // moved while the cells are computed: the next rebuild's business
    g.settings.nightBrightness = 100;
    Collected got;
    ThumbnailJob(pictureCopy(doc.workingImage()), *plan, got.cellDone(), got.finished()).wait();
    ASSERT_EQ(got.cells.size(), before.cells.size());
    for (size_t i = 0; i < got.cells.size(); ++i)
        EXPECT_TRUE(sameImage(before.cells[i], got.cells[i].picture, "snapshot_cell")) << i;
}

TEST(ThumbnailJob, NothingIsHandedOverOnceCancelReturned) {
    test::galleryProgramDir();
    Document doc;
    open(doc, test::noiseImage(1200, 800, 21));
    Gallery g;
    g.category = 1;  // 18 cells
    const std::optional<CellPlan> plan = g.beginRebuildCurrent(doc);
    ASSERT_TRUE(plan);
    std::mutex m;
    std::condition_variable cv;
    int handedOver = 0;
    bool cancelReturned = false;
    int afterCancel = 0;
    int finishedCalls = 0;
    bool complete = true;
    {
        ThumbnailJob job(
            pictureCopy(doc.workingImage()), *plan,
            [&](ReadyCell) {
                // handedOver and cancelReturned are shared between the job's threads and the test,
                // so they are touched under m. A cell arriving after the flag is set is counted as
                // late.
                std::lock_guard lock(m);
                ++handedOver;
                if (cancelReturned) ++afterCancel;
                cv.notify_all();
            },
            [&](bool done) {
                std::lock_guard lock(m);
                ++finishedCalls;
                complete = done;
            },
            2);
        {
            // Cancel in the middle: after the third cell came in.
            std::unique_lock lock(m);
            // The predicate covers spurious wake-ups and cells that arrived before the wait began.
            // The lock is released before cancel() is called, because a callback in progress needs
            // m to finish.
            cv.wait(lock, [&] { return handedOver >= 3; });
        }
        job.cancel();
        {
            std::lock_guard lock(m);
            cancelReturned = true;
        }
        job.wait();
    }
    EXPECT_EQ(afterCancel, 0);
    EXPECT_EQ(finishedCalls, 1);
    // Cancelling does not guarantee an incomplete job: the remaining cells may already be through
    // by then. The test therefore ties complete to the count of 18 instead of demanding false.
    EXPECT_EQ(complete, handedOver == 18) << "a job is complete exactly when every cell was handed over";
    EXPECT_GE(handedOver, 3);
}

TEST(ThumbnailJob, CancelledBeforeItStartsHandsOverNothing) {
    test::galleryProgramDir();
    Document doc;
    open(doc, test::noiseImage(300, 200, 22));
    Gallery g;
    const std::optional<CellPlan> plan = g.beginRebuildCurrent(doc);
    ASSERT_TRUE(plan);
    Collected got;
    {
        // The destructor cancels before the job's thread could reach its first cell only when it
        // is quick; what must hold either way is that a destroyed job has ended and told so.
        ThumbnailJob job(pictureCopy(doc.workingImage()), *plan, got.cellDone(), got.finished());
        job.cancel();
        // The lock is held just long enough to read the size. Keeping it across wait() would block
        // the finished callback, which takes the same mutex, and the wait could not end.
        const size_t atCancel = [&] {
            std::lock_guard lock(got.m);
            return got.cells.size();
        }();
        job.wait();
        EXPECT_EQ(got.cells.size(), atCancel);
    }
    EXPECT_EQ(got.finishedCalls, 1);
    // A new Gallery starts on category 0, mode 0, whose grid has 14 slots. How many cells got
    // through before the cancel depends on timing, so either outcome is accepted as long as the
    // flag agrees with the count.
    EXPECT_EQ(got.complete, got.cells.size() == 14u);
}

TEST(ThumbnailJob, APlanWithoutCellsIsCompleteAtOnce) {
    Document doc;
    open(doc, test::noiseImage(40, 30, 1));
    Gallery g;
    g.category = 3;
    g.mode[3] = 3;  // "Efekt rozmazání": the blur panel, no grid
    // A panel mode still yields a plan, with zero slots. An empty optional means something else:
    // the picture is too small to rebuild from.
    const std::optional<CellPlan> plan = g.beginRebuildCurrent(doc);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->slotCount, 0);
    Collected got;
    ThumbnailJob(pictureCopy(doc.workingImage()), *plan, got.cellDone(), got.finished()).wait();
    EXPECT_TRUE(got.cells.empty());
    EXPECT_EQ(got.finishedCalls, 1);
    EXPECT_TRUE(got.complete);
}

// ---- the engine's halves of a rebuild -----------------------------------------------------------

TEST(GalleryRebuildHalves, BeginCommitsEmptiesTheGridAndStoreTakesOnlyTheNextCellOfTheLatestRebuild) {
    test::galleryProgramDir();
    Document doc;
    open(doc, test::noiseImage(300, 200, 3));
    doc.setWorkingImage(test::noiseImage(300, 200, 4));  // an applied effect not yet committed
    Gallery g;
    g.rebuildCurrent(doc);
    ASSERT_EQ(g.grids[0].cells.size(), 14u);

    // The rebuild above has already made base and working image equal. A new working image
    // separates them again, so the equality checked below can come only from the commit in
    // beginRebuildCurrent.
    doc.setWorkingImage(test::noiseImage(300, 200, 5));
    const std::optional<CellPlan> older = g.beginRebuildCurrent(doc);
    ASSERT_TRUE(older);
    EXPECT_TRUE(doc.baseCopy().sameAs(doc.workingImage())) << "the commit comes when the rebuild begins";
    EXPECT_TRUE(g.grids[0].cells.empty());
    EXPECT_EQ(g.grids[0].selected, -1);
    const Image source = thumbnailSource(doc.workingImage());
    auto cell = [&](int slot) { return thumbnailCell(source, 0, 0, slot, g.settings, doc.background()); };

    struct Store { const char* what; bool newer; int slot; bool stored; int cellsAfter; };
    // Both plans have the same category, mode and slot count, so the older one can be refused only
    // for belonging to a superseded rebuild.
    const std::optional<CellPlan> newer = g.beginRebuildCurrent(doc);
    ASSERT_TRUE(newer);
    // The rows build on each other: each starts from the grid the previous one left. A refused
    // cell leaves the size as it was, so the sizes run 0, 0, 1, 1, 2, 2.
    const Store steps[] = {
        {"a cell of the older rebuild", false, 0, false, 0},
        {"slot 1 before slot 0", true, 1, false, 0},
        {"slot 0", true, 0, true, 1},
        {"slot 0 again", true, 0, false, 1},
        {"slot 1", true, 1, true, 2},
        {"slot 14 of a 14-slot grid", true, 14, false, 2},
    };
    for (const Store& s : steps) {
        EXPECT_EQ(g.storeCell(s.newer ? *newer : *older, s.slot, cell(s.slot)), s.stored) << s.what;
        EXPECT_EQ(int(g.grids[0].cells.size()), s.cellsAfter) << s.what;
    }
    EXPECT_EQ(g.grids[0].selected, 1) << "the last cell stored is the selected one";
}

// The height is 4 in every case, so the first four rows isolate the width: 5 pixels give no plan,
// 6 give the full 14 slots. The panel rows show that a plan can exist and still hold no cells.
TEST(GalleryRebuildHalves, PanelModesAndTinyPicturesPlanNoCells) {
    struct Case { const char* what; int width; int category, mode; bool planned; int slotCount; };
    const Case cases[] = {
        {"1 x 1 start-up picture", 1, 0, 0, false, 0},
        {"5 pixels wide", 5, 0, 0, false, 0},
        {"6 pixels wide", 6, 0, 0, true, 14},
        {"blur panel", 40, 3, 3, true, 0},
        {"mosaic panel", 40, 4, 0, true, 0},
        {"night lighting", 40, 1, 0, true, 18},
    };
    for (const Case& c : cases) {
        Document doc;
        open(doc, test::noiseImage(c.width, 4, 2));
        Gallery g;
        g.category = c.category;
        g.mode[size_t(c.category)] = c.mode;
        const std::optional<CellPlan> plan = g.beginRebuildCurrent(doc);
        ASSERT_EQ(plan.has_value(), c.planned) << c.what;
        if (plan) {
            EXPECT_EQ(plan->slotCount, c.slotCount) << c.what;
        }
    }
}

TEST(GalleryApply, NoPictureNoApplyEvenInPanelModes) {
    Document doc;  // the 1 x 1 start-up picture
    const Image before = doc.workingImage();
    Gallery g;
    // A panel mode is chosen because apply does not need a selected cell there. The refusal must
    // therefore come from the missing picture, and it must leave neither an undo step nor a
    // modified mark.
    g.category = 3;
    g.mode[3] = 3;  // the blur panel: it needs no cell
    const effects::Outcome o = g.apply(doc);
    EXPECT_EQ(o.message, "No effect selected.");
    EXPECT_TRUE(doc.workingImage().sameAs(before));
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(doc.modified());
}

}  // namespace
}  // namespace vx::gallery
