#pragma once
// A grid of thumbnail cells: fixed cell size and gaps, a background colour, optional black cell
// borders, a red selection frame, a caption under each picture, single selection and a double-click
// action. A cell may hold only a path; its picture is read when the cell is first drawn, off the
// GUI thread, and shown when it arrives. Cells appended "in background" start their read at once
// on a small pool of their own and skip pictures over a pixel budget, so a list of files nobody
// checked (Recent.lst) cannot hold the window or fill the memory.
#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QVector>

namespace vx::ui {

class ThumbGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ThumbGrid(QWidget* parent = nullptr);
    ~ThumbGrid() override;

    void setCellSize(QSize s);
    QSize cellSize() const { return cell_; }
    void setGaps(int horizontal, int vertical);
    int horizontalGap() const { return gapX_; }
    int verticalGap() const { return gapY_; }
    void setBackground(const QColor& c);
    QColor background() const { return background_; }
    void setCellBorders(bool black);
    bool cellBorders() const { return borders_; }
    void setSelectionFrameWidth(int w);
    int selectionFrameWidth() const { return frameWidth_; }
    void setCaptionFont(const QFont& f);
    /// Show or hide both scroll bars (the mouse wheel scrolls either way).
    void setScrollBarsShown(bool on);

    /// Where a cell's thumbnail stands.
    enum class Thumbnail {
        Pending,   ///< not read yet (a path cell before it is drawn), or being read
        Shown,     ///< the cell has its picture
        Missing,   ///< no picture: the file is missing or cannot be read
        TooLarge,  ///< not read: its header declares more pixels than the budget
    };

    void clear();
    /// Append a cell that only carries a path; returns its index.
    int appendPath(const QString& path, const QString& caption = {});
    /// Append a cell whose thumbnail is read now, on a worker thread, and shown when it arrives
    /// (thumbnailArrived). A picture whose header declares more than pixelBudget() pixels is not
    /// decoded: the cell stays empty (TooLarge). Formats whose header size is not known are
    /// decoded within the readers' own limit. cellImage() never reads such a cell on the GUI
    /// thread. Returns the cell's index; cells keep the order they were appended in.
    int appendPathInBackground(const QString& path, const QString& caption = {});
    /// Pixels above which appendPathInBackground skips a picture; the default takes a 64-megapixel
    /// photo (about 450 MB while a thumbnail is made from it).
    void setPixelBudget(qint64 pixels) { pixelBudget_ = pixels; }
    qint64 pixelBudget() const { return pixelBudget_; }
    static constexpr qint64 kDefaultPixelBudget = qint64(1) << 26;
    /// Append a cell with a picture already in memory.
    int appendImage(const QImage& picture, const QString& caption = {}, const QString& path = {});
    /// Append one cell per readable file matching `pattern` ("folder/*.jpg"), in the folder's
    /// listing order (by name); returns the number appended.
    int fillFromPattern(const QString& pattern, bool withCaptions = false);

    int count() const { return int(cells_.size()); }
    QString path(int i) const;
    QString caption(int i) const;
    void setCaption(int i, const QString& text);
    void setCellImage(int i, const QImage& picture);
    /// The cell's picture; reads it now when it was not loaded yet (not a background cell's).
    QImage cellImage(int i);
    Thumbnail thumbnail(int i) const;

    /// -1 when no cell is selected.
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int i);
    /// Index of the cell under a viewport point, -1 for none.
    int cellAt(const QPoint& viewportPos) const;
    QRect cellRect(int i) const;  ///< in viewport coordinates
    int columns() const;

signals:
    void selectionChanged(int index);
    void cellDoubleClicked(int index);
    /// A background read for cell `index` has ended (with a picture or without: see thumbnail()).
    void thumbnailArrived(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    struct Cell {
        QString path, caption;
        QImage picture;
        bool requested = false;
        Thumbnail state = Thumbnail::Pending;
        bool background = false;
    };
    void updateScroll();
    void request(int i);
    void deliver(quint64 generation, int i, const QImage& img, Thumbnail state);

    QVector<Cell> cells_;
    QSize cell_{90, 80};
    int gapX_ = 4, gapY_ = 4;
    QColor background_ = Qt::white;
    bool borders_ = true;
    int frameWidth_ = 3;
    QFont captionFont_;
    int selected_ = -1;
    quint64 generation_ = 0;  // cells cleared since a load started are not written by it
    qint64 pixelBudget_ = kDefaultPixelBudget;
};

}  // namespace vx::ui
