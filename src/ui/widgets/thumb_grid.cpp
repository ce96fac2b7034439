/*
 * Shows a scrolling grid of thumbnails, painted by hand from one list of cells. Pictures are
 * handed over ready, read when a cell is first painted, or read ahead in a separate pool under a
 * pixel budget. Workers only read files; their results are posted to the GUI thread, where
 * deliver() stores them if the list has not been cleared meanwhile. The cells' places are computed
 * from the column count and the scroll value each time, so painting and hit testing agree.
 */
#include "ui/widgets/thumb_grid.h"

#include <algorithm>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRunnable>
#include <QScrollBar>
#include <QThreadPool>

#include "core/base/file_order.h"
#include "core/document/picture_size.h"
#include "ui/widgets/image_qt.h"

namespace vx::ui {

namespace {
constexpr int kCaptionHeight = 16;

// Background thumbnails have a pool of their own: two reads at a time bound the memory a list of
// large photos takes, and the global pool stays free for other work. Reads still queued when the
// application goes are dropped; running ones finish (each is within the pixel budget).
class ThumbnailPool : public QThreadPool {
public:
    explicit ThumbnailPool(QObject* parent) : QThreadPool(parent) { setMaxThreadCount(2); }
    ~ThumbnailPool() override { clear(); }
};

QThreadPool* thumbnailPool() {
    // The application object owns the pool and deletes it. The QPointer then becomes null, so a
    // later application object in the same process gets a new pool instead of a dangling pointer.
    static QPointer<ThumbnailPool> pool;
    if (!pool) pool = new ThumbnailPool(QCoreApplication::instance());
    return pool;
}

// On a worker thread: the header first, the pixels only when they are within the budget.
ThumbGrid::Thumbnail readWithinBudget(const QString& path, QSize box, qint64 budget, QImage& out) {
    using T = ThumbGrid::Thumbnail;
    if (path.isEmpty() || !QFileInfo(path).isFile()) return T::Missing;
    if (const auto size = vx::document::readImageSize(QFile::encodeName(path).toStdString())) {
        // The product of the sides counts, not the file size: with a budget of 50,000,000, a 10000
        // x 6000 picture (60,000,000) is refused before any pixels are decoded.
        if (size->pixels() > quint64(budget)) return T::TooLarge;
    } else {
        // Formats our header reader does not know may be ones Qt's readers do.
        const QSize s = QImageReader(path).size();
        // One side is widened first because the product can exceed int: 50000 * 50000 is
        // 2,500,000,000. When no size can be found out, the picture is still tried below.
        if (s.isValid() && qint64(s.width()) * s.height() > budget) return T::TooLarge;
    }
    out = loadThumbnail(path, box);
    return out.isNull() ? T::Missing : T::Shown;
}

}  // namespace

ThumbGrid::ThumbGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    captionFont_ = font();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(20);
    // Scrolling moves no child widgets; it only repaints, and cellRect() takes the new scroll
    // value into account.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

ThumbGrid::~ThumbGrid() { ++generation_; }

// Changes the layout only. Pictures already loaded keep the size they were read for, so set the
// cell size before adding cells.
void ThumbGrid::setCellSize(QSize s) {
    cell_ = s;
    updateScroll();
}
void ThumbGrid::setGaps(int h, int v) {
    gapX_ = h;
    gapY_ = v;
    updateScroll();
}
void ThumbGrid::setBackground(const QColor& c) {
    background_ = c;
    viewport()->update();
}
void ThumbGrid::setCellBorders(bool black) {
    borders_ = black;
    viewport()->update();
}
void ThumbGrid::setSelectionFrameWidth(int w) {
    frameWidth_ = w;
    viewport()->update();
}
void ThumbGrid::setCaptionFont(const QFont& f) {
    captionFont_ = f;
    viewport()->update();
}
void ThumbGrid::setScrollBarsShown(bool on) {
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ThumbGrid::clear() {
    // Makes results still under way recognisable as stale. Without it, an old picture could land
    // in a new cell that has the same index.
    ++generation_;
    cells_.clear();
    const bool had = selected_ != -1;
    selected_ = -1;
    updateScroll();
    // Sent last, when the grid is already empty and consistent, and only if something was
    // selected.
    if (had) Q_EMIT selectionChanged(-1);
}

// Nothing is read here; the file is loaded when the cell is first painted or cellImage() asks for
// it.
int ThumbGrid::appendPath(const QString& path, const QString& caption) {
    cells_.push_back(Cell{path, caption, {}, false});
    updateScroll();
    return count() - 1;
}

int ThumbGrid::appendPathInBackground(const QString& path, const QString& caption) {
    // Marked as requested from the start, so that paintEvent() does not queue a second read
    // without the budget.
    cells_.push_back(Cell{path, caption, {}, true, Thumbnail::Pending, true});
    const int i = count() - 1;
    // The job gets copies of everything it needs, because the grid may change or be destroyed
    // while the file is read.
    const quint64 gen = generation_;
    const QSize box = cell_;
    const qint64 budget = pixelBudget_;
    QPointer<ThumbGrid> self(this);
    thumbnailPool()->start([self, gen, i, path, box, budget] {
        QImage img;
        const Thumbnail state = readWithinBudget(path, box, budget, img);
        // Posted to the application object, which does not depend on the grid's lifetime; `self`
        // is tested once the call runs on the GUI thread.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, gen, i, img, state] {
            if (self) self->deliver(gen, i, img, state);
        }, Qt::QueuedConnection);
    });
    updateScroll();
    return i;
}

// The path is only stored for path(); painting does not load from it, even when the picture is
// null.
int ThumbGrid::appendImage(const QImage& picture, const QString& caption, const QString& path) {
    cells_.push_back(Cell{path, caption, picture, true, picture.isNull() ? Thumbnail::Missing : Thumbnail::Shown});
    updateScroll();
    return count() - 1;
}

int ThumbGrid::fillFromPattern(const QString& pattern, bool withCaptions) {
    const QFileInfo fi(pattern);
    QDir dir = fi.dir();
    // File-manager order, so numbered pictures come in the order of their numbers.
    QStringList names = dir.entryList(QStringList{fi.fileName()}, QDir::Files);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return vx::fileNameLess(a.toStdString(), b.toStdString()); });
    int n = 0;
    for (const QString& name : names) {
        const QString full = dir.filePath(name);
        QImage pic = loadThumbnail(full, cell_);
        if (pic.isNull()) continue;  // only readable pictures get a cell
        appendImage(pic, withCaptions ? name : QString(), full);
        ++n;
    }
    return n;
}

QString ThumbGrid::path(int i) const { return i >= 0 && i < count() ? cells_[i].path : QString(); }
QString ThumbGrid::caption(int i) const { return i >= 0 && i < count() ? cells_[i].caption : QString(); }
void ThumbGrid::setCaption(int i, const QString& text) {
    if (i < 0 || i >= count()) return;
    cells_[i].caption = text;
    viewport()->update();
}
void ThumbGrid::setCellImage(int i, const QImage& picture) {
    if (i < 0 || i >= count()) return;
    cells_[i].picture = picture;
    // Keeps painting from loading the path later, also when the picture given is null.
    cells_[i].requested = true;
    cells_[i].state = picture.isNull() ? Thumbnail::Missing : Thumbnail::Shown;
    viewport()->update();
}

QImage ThumbGrid::cellImage(int i) {
    if (i < 0 || i >= count()) return {};
    Cell& c = cells_[i];
    // Loads at once when the picture is not there yet. Background cells are left out, since this
    // read would bypass their pixel budget; they return a null image until their result arrives.
    if (c.picture.isNull() && !c.path.isEmpty() && !c.background) {
        c.picture = loadThumbnail(c.path, cell_);
        c.requested = true;
        c.state = c.picture.isNull() ? Thumbnail::Missing : Thumbnail::Shown;
    }
    return c.picture;
}

ThumbGrid::Thumbnail ThumbGrid::thumbnail(int i) const {
    return i >= 0 && i < count() ? cells_[i].state : Thumbnail::Missing;
}

void ThumbGrid::setSelectedIndex(int i) {
    // An index out of range means no selection. Selecting the current index again sends no signal.
    if (i < -1 || i >= count()) i = -1;
    if (i == selected_) return;
    selected_ = i;
    if (i >= 0) {
        const QRect r = cellRect(i);
        // Scrolls just far enough to show the cell with a gap beside it: at scroll value 100 with
        // a gap of 4, a cell whose top is at -30 gives 100 - 30 - 4 = 66, which puts its top at 4.
        if (r.top() < 0) verticalScrollBar()->setValue(verticalScrollBar()->value() + r.top() - gapY_);
        else if (r.bottom() > viewport()->height())
            verticalScrollBar()->setValue(verticalScrollBar()->value() + r.bottom() - viewport()->height() + gapY_);
    }
    viewport()->update();
    Q_EMIT selectionChanged(i);
}

int ThumbGrid::columns() const {
    // One gap is taken off first, as there are gaps on both outer sides: a width of 300 with cells
    // of 70 and gaps of 4 gives 296 / 74 = 4 columns. The result is at least 1, because other
    // methods divide by it.
    const int w = viewport()->width() - gapX_;
    return std::max(1, w / (cell_.width() + gapX_));
}

// Cells run row by row, in viewport coordinates. With 4 columns, cells of 70 and gaps of 4, index
// 6 is in row 1, column 2, at x = 4 + 2 * 74 = 152 and y = 78 less the scroll value.
QRect ThumbGrid::cellRect(int i) const {
    const int cols = columns();
    const int r = i / cols, c = i % cols;
    const int rowH = cell_.height() + gapY_;
    return QRect(gapX_ + c * (cell_.width() + gapX_), gapY_ + r * rowH - verticalScrollBar()->value(),
                 cell_.width(), cell_.height());
}

// The point is in viewport coordinates; one in a gap between cells gives -1.
int ThumbGrid::cellAt(const QPoint& p) const {
    for (int i = 0; i < count(); ++i)
        if (cellRect(i).contains(p)) return i;
    return -1;
}

void ThumbGrid::updateScroll() {
    const int cols = columns();
    // Rounds up, so a partly filled last row counts: 9 cells in 4 columns give 12 / 4 = 3 rows.
    const int rows = (count() + cols - 1) / cols;
    const int total = gapY_ + rows * (cell_.height() + gapY_);
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    viewport()->update();
}

void ThumbGrid::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // A new width can change the number of columns, and with it the rows and the scroll range.
    updateScroll();
}

void ThumbGrid::request(int i) {
    Cell& c = cells_[i];
    if (c.requested || c.path.isEmpty()) return;
    // Set before the job starts, so repaints during the read do not queue it again. It stays set
    // after a failed read, so a broken file is not tried at every paint.
    c.requested = true;
    const quint64 gen = generation_;
    const QString path = c.path;
    const QSize box = cell_;
    QPointer<ThumbGrid> self(this);
    QThreadPool::globalInstance()->start([self, gen, i, path, box] {
        QImage img = loadThumbnail(path, box);
        const Thumbnail state = img.isNull() ? Thumbnail::Missing : Thumbnail::Shown;
        // The grid may be gone by now: it is looked at only on the GUI thread.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, gen, i, img, state] {
            if (self) self->deliver(gen, i, img, state);
        }, Qt::QueuedConnection);
    });
}

void ThumbGrid::deliver(quint64 generation, int i, const QImage& img, Thumbnail state) {
    // Drops results that belong to a list cleared since the read was started.
    if (generation != generation_ || i >= count()) return;
    Cell& c = cells_[i];
    c.picture = img;
    c.state = state;
    viewport()->update(cellRect(i).adjusted(-frameWidth_, -frameWidth_, frameWidth_, frameWidth_));
    // Only cells added with appendPathInBackground() report their arrival, after picture and state
    // are stored, so a slot can query both.
    if (c.background) Q_EMIT thumbnailArrived(i);
}

void ThumbGrid::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), background_);
    p.setFont(captionFont_);
    for (int i = 0; i < count(); ++i) {
        const QRect r = cellRect(i);
        // Cells out of view are skipped before request() is reached, so a long list loads its
        // files only as they are scrolled into view.
        if (r.bottom() < 0 || r.top() > viewport()->height()) continue;
        Cell& c = cells_[i];
        if (c.picture.isNull()) request(i);
        const bool hasCaption = !c.caption.isEmpty();
        // A 70 x 70 cell leaves 62 x 62 for the picture, or 62 x 46 when a caption takes its 16
        // pixels.
        QRect picArea = r.adjusted(4, 4, -4, hasCaption ? -4 - kCaptionHeight : -4);
        if (!c.picture.isNull()) {
            QSize s = c.picture.size();
            // Pictures are only ever scaled down; a smaller one is centred at its own size.
            if (s.width() > picArea.width() || s.height() > picArea.height())
                s = s.scaled(picArea.size(), Qt::KeepAspectRatio);
            QRect target(QPoint(0, 0), s);
            target.moveCenter(picArea.center());
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawImage(target, c.picture);
        }
        if (hasCaption) {
            p.setPen(Qt::black);
            p.drawText(QRect(r.left(), r.bottom() - kCaptionHeight - 2, r.width(), kCaptionHeight),
                       Qt::AlignCenter | Qt::TextSingleLine, c.caption);
        }
        if (borders_) {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::NoBrush);
            // Qt draws the right and bottom lines one pixel beyond the rectangle, so it is made
            // one smaller to stay within the cell.
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        if (i == selected_) {
            QPen pen(Qt::red, frameWidth_);
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            // A wide pen is centred on the outline, so the outline moves inward by half the pen
            // width; a width of 2 gives the offsets 1, 1, -2, -2.
            const int h = frameWidth_ / 2;
            p.drawRect(r.adjusted(h, h, -h - (frameWidth_ % 2 ? 0 : 1), -h - (frameWidth_ % 2 ? 0 : 1)));
        }
    }
}

void ThumbGrid::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const int i = cellAt(e->position().toPoint());
    // A click in a gap keeps the current selection.
    if (i >= 0) setSelectedIndex(i);
}

void ThumbGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const int i = cellAt(e->position().toPoint());
    if (i >= 0) {
        // Selected before the signal goes out, so its receivers can rely on selectedIndex().
        setSelectedIndex(i);
        Q_EMIT cellDoubleClicked(i);
    }
}

void ThumbGrid::keyPressEvent(QKeyEvent* e) {
    if (count() == 0) return QAbstractScrollArea::keyPressEvent(e);
    const int cols = columns();
    // Without a selection the keys start from cell 0, so Right goes to cell 1 and Left selects
    // cell 0.
    int i = selected_ < 0 ? 0 : selected_;
    switch (e->key()) {
    case Qt::Key_Left: i = std::max(0, i - 1); break;
    case Qt::Key_Right: i = std::min(count() - 1, i + 1); break;
    // Stops at the first cell instead of keeping the column: with 4 columns, Up from index 2 goes
    // to 0. Down likewise stops at the last cell.
    case Qt::Key_Up: i = std::max(0, i - cols); break;
    case Qt::Key_Down: i = std::min(count() - 1, i + cols); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter acts like a double click on the selected cell and does nothing without one.
        if (selected_ >= 0) Q_EMIT cellDoubleClicked(selected_);
        return;
    default: return QAbstractScrollArea::keyPressEvent(e);
    }
    setSelectedIndex(i);
}

}  // namespace vx::ui
