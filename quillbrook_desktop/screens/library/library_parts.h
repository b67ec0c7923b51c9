#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QLayout>
#include <QList>
#include <QPointer>
#include <QString>
#include "quillbrook/core/guard.h"
#include "quillbrook_desktop/widgets/arranged_layout.h"
#include <QToolButton>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>
#include <memory>

class QLineEdit;
class QNetworkAccessManager;
class QPushButton;
class QVariantAnimation;
class QGraphicsOpacityEffect;
class QIcon;

namespace qb {

class Clock;

// Colours the library's views share.
namespace library {
inline constexpr QRgb kBlue = 0xFF1668FF;
inline constexpr QRgb kGrey = 0xFF5F6690;
inline constexpr QRgb kAmber = 0xFFFFB020;
inline constexpr QRgb kInk = 0xFF0E1233;
inline constexpr QRgb kGreenInk = 0xFF05603A;
inline constexpr QRgb kGreenFill = 0xFFD1FADF;
inline constexpr QRgb kBlueFill = 0xFFE0EAFF;
inline constexpr QRgb kOrange = 0xFFF97316;
inline constexpr QRgb kLightOrange = 0xFFFFEDD5;
inline constexpr QRgb kRed = 0xFFB42318;
} // namespace library

// Loads pictures from the network for the library's covers and thumbnails.
// Only http and https addresses are fetched; any other address, a failed
// request or bytes that are no picture give a null image. Answers are kept
// for the run, so a list scrolled or searched again asks no twice.
class ImageLoader {
public:
    static ImageLoader& shared();

    // Calls `done` with the picture (null on failure) once it is known,
    // unless `context` is gone by then. A known answer is given at once; a
    // failure is remembered only for a short while, so the next view after
    // it asks again.
    void load(const QString& address, QObject* context, std::function<void(const QImage&)> done);

    // Decoded pictures kept, by bytes: the least recently used go first.
    static constexpr qint64 kKeptBytes = 48 * 1024 * 1024;
    // How long a failed address is answered with no picture before it is
    // asked again.
    static constexpr qint64 kRetryAfterMs = 30 * 1000;

    // Bytes of decoded pictures held now.
    qint64 keptBytes() const { return keptBytes_; }
    // The clock that times failures (the computer's by default): for tests.
    void setClock(const Clock* clock) { clock_ = clock; }
    // Forgets every answer: for tests.
    void clear();

private:
    ImageLoader();
    QNetworkAccessManager* network();
    void keep(const QString& key, const QImage& image);

    struct Known {
        QImage image;            // null: the load failed
        qint64 failedAtMs = 0;   // on the clock's monotonic reading
        quint64 used = 0;        // order of last use, for eviction
    };
    QNetworkAccessManager* network_ = nullptr;
    const Clock* clock_ = nullptr;
    QHash<QString, Known> known_;
    qint64 keptBytes_ = 0;
    quint64 uses_ = 0;
    QHash<QString, QList<std::pair<QPointer<QObject>, std::function<void(const QImage&)>>>> waiting_;
};

// A book's cover of a fixed size: the picture scaled to cover the box, or,
// without an address, while it loads and when it fails, the background with
// an open book in the accent colour. Corners of radius 8.
class BookCover : public QWidget {
    Q_OBJECT
public:
    BookCover(std::optional<QString> coverUrl, int width, int height, QColor accent = QColor::fromRgba(library::kOrange),
              QColor background = QColor::fromRgba(library::kLightOrange), QWidget* parent = nullptr);

    // Whether the picture (not the placeholder) is drawn.
    bool showsPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    QColor accent_;
    QColor background_;
};

// Fades and raises its child once, when it is made: opacity 0 to 1 and 14 px
// down to its place, over 260 ms + 50 ms for each index up to 8, easing out.
class Appear : public QWidget {
    Q_OBJECT
public:
    Appear(int index, QWidget* child, QWidget* parent = nullptr);

    static int durationMs(int index);
    QVariantAnimation* animation() const { return animation_; }
    QWidget* child() const { return child_; }

private:
    void apply(double t);

    QWidget* child_;
    QVariantAnimation* animation_;
    QGraphicsOpacityEffect* fade_;
};

// Cards in columns: as many columns as whole `perColumn` pixels fit in the
// width, between the least (1 unless set) and `maxColumns`; every card as
// wide as its column.
class ColumnGridLayout : public ArrangedLayout {
public:
    ColumnGridLayout(int perColumn, int maxColumns, int hSpacing, int vSpacing, QWidget* parent = nullptr);

    static int columnsFor(int width, int perColumn, int maxColumns, int minColumns = 1);
    void setMinColumns(int columns) { minColumns_ = columns; }
    // The columns at the width last laid out.
    int columns() const { return columns_; }

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    QSize sizeHint() const override;

private:
    int arrange(const QRect& rect, bool apply) const override;

    int perColumn_;
    int maxColumns_;
    int minColumns_ = 1;
    int hSpacing_;
    int vSpacing_;
    mutable int columns_ = 1;
};

// The favourite button of a material or a book: an outlined grey star, or a
// filled amber one for a favourite, with the tooltip to match. A change of
// state can swap the icons with a 220 ms scale: the old star shrinks away
// while the new one grows into its place.
class FavouriteStar : public QToolButton {
    Q_OBJECT
public:
    static constexpr int kSwapMs = 220;
    static constexpr int kSize = 22;

    explicit FavouriteStar(bool favourite, QWidget* parent = nullptr);

    bool favourite() const { return favourite_; }
    // Shows the new state, swapping with the scale when `animate` (motion
    // on) and at once otherwise. The same state again changes nothing.
    void setFavourite(bool favourite, bool animate);
    // The new star's scale: 1 at rest, from 0 while it grows in.
    double scale() const { return t_; }
    bool swapping() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QIcon iconFor(bool favourite);

    bool favourite_;
    double t_ = 1;
    QVariantAnimation* swap_ = nullptr;
};

// A push button of the theme's kind with an icon-font glyph before its text.
QPushButton* libraryButton(const QString& text, const QString& icon, int kind, const QString& objectName,
                           QColor iconColor = QColor());
// A library search's field and its "Search" button: the field gets its
// width and a leading search icon; Enter in it and the button returned both
// run `search` (guarded, as `what`).
QPushButton* searchControls(QLineEdit* field, int width, const QString& buttonName, QWidget* owner,
                            std::function<void()> search, const char* what);
// For a search view's showEvent: runs `search` once, just after the view's
// first frame (`started` remembers that it has).
void searchAfterFirstFrame(QWidget* owner, bool& started, std::function<void()> search, const char* what);
// A flat icon button with a tooltip.
QToolButton* libraryIconButton(const QString& icon, QColor color, int size, const QString& tooltip,
                               const QString& objectName);

// A centred busy bar: a search or a load still running.
QWidget* busyIndicator(const QString& objectName = QStringLiteral("searching"));
// A choice's content: an icon (blue when selected, grey otherwise) and a
// bold label named "choiceLabel".
QWidget* choiceContent(const QString& icon, const QString& text, bool selected);

// Awaits a search and hands `done` its answer, or the failure, unless
// `owner` is gone by then.
template <class T>
void runSearch(QObject* owner, QCoro::Task<T> task, std::function<void(T, std::exception_ptr)> done) {
    spawn([](QPointer<QObject> owner, QCoro::Task<T> task, std::function<void(T, std::exception_ptr)> done)
              -> QCoro::Task<void> {
        T value{};
        std::exception_ptr failure;
        try {
            value = co_await std::move(task);
        } catch (...) {
            failure = std::current_exception();
        }
        if (owner) done(std::move(value), failure);
    }(QPointer<QObject>(owner), std::move(task), std::move(done)),
          "search the library");
}

// The text of a failed search: the exception's message for a QbException,
// else its text form.
QString failureText(std::exception_ptr failure);
bool isOffline(std::exception_ptr failure);

} // namespace qb
