#include "quillbrook_desktop/screens/library/library_parts.h"

#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/core/qb_exception.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/web_links.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace qb {

// ---- ImageLoader ------------------------------------------------------------

namespace {
// Covers and thumbnails are small; anything larger is no picture of ours.
constexpr qint64 kLargestPicture = 8 * 1024 * 1024;

const Clock& clockOr(const Clock* clock) { return clock ? *clock : Clock::system(); }
} // namespace

ImageLoader::ImageLoader() = default;

ImageLoader& ImageLoader::shared() {
    static ImageLoader* loader = new ImageLoader; // lives as long as the process
    return *loader;
}

QNetworkAccessManager* ImageLoader::network() {
    if (!network_) network_ = new QNetworkAccessManager;
    return network_;
}

void ImageLoader::clear() {
    known_.clear();
    waiting_.clear();
    keptBytes_ = 0;
}

void ImageLoader::keep(const QString& key, const QImage& image) {
    if (const auto old = known_.constFind(key); old != known_.cend()) keptBytes_ -= old->image.sizeInBytes();
    known_.insert(key, Known{image, image.isNull() ? clockOr(clock_).monotonicMs() : 0, ++uses_});
    keptBytes_ += image.sizeInBytes();
    // Least recently used first; the picture just kept stays even alone
    // over the bound, since a caller is about to draw it.
    while (keptBytes_ > kKeptBytes && known_.size() > 1) {
        auto oldest = known_.end();
        for (auto it = known_.begin(); it != known_.end(); ++it)
            if (it.key() != key && !it->image.isNull() && (oldest == known_.end() || it->used < oldest->used))
                oldest = it;
        if (oldest == known_.end()) break;
        keptBytes_ -= oldest->image.sizeInBytes();
        known_.erase(oldest);
    }
}

void ImageLoader::load(const QString& address, QObject* context, std::function<void(const QImage&)> done) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!WebLinks::isWebAddress(url)) {
        done(QImage());
        return;
    }
    const QString key = url.toString();
    if (auto it = known_.find(key); it != known_.end()) {
        if (!it->image.isNull() || clockOr(clock_).monotonicMs() - it->failedAtMs < kRetryAfterMs) {
            it->used = ++uses_;
            done(it->image);
            return;
        }
        known_.erase(it); // a failure long enough ago: ask again
    }
    auto& queue = waiting_[key];
    queue.append({QPointer<QObject>(context), std::move(done)});
    if (queue.size() > 1) return; // already asked

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(30000);
    QNetworkReply* reply = network()->get(request);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kLargestPicture) reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, key] {
        reply->deleteLater();
        QImage image;
        if (reply->error() == QNetworkReply::NoError) image.loadFromData(reply->readAll());
        keep(key, image);
        const auto callers = waiting_.take(key);
        for (const auto& [ctx, fn] : callers)
            if (ctx) fn(image);
    });
}

// ---- BookCover --------------------------------------------------------------

BookCover::BookCover(std::optional<QString> coverUrl, int width, int height, QColor accent, QColor background,
                     QWidget* parent)
    : QWidget(parent), accent_(accent), background_(background) {
    setObjectName(QStringLiteral("bookCover"));
    setFixedSize(width, height);
    if (coverUrl && !coverUrl->trimmed().isEmpty()) {
        QPointer<BookCover> self(this);
        ImageLoader::shared().load(*coverUrl, this, [self](const QImage& image) {
            if (!self) return;
            self->picture_ = image;
            self->update();
        });
    }
}

void BookCover::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    QPainterPath clip;
    clip.addRoundedRect(box, 8, 8);
    p.setClipPath(clip);
    if (!picture_.isNull()) {
        // Scaled to cover the box, centred.
        const QSizeF size = QSizeF(picture_.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                            size.height());
        p.drawImage(target, picture_);
        return;
    }
    p.fillRect(box, background_);
    const double icon = box.width() / 2;
    paintIcon(p, QRectF(box.center().x() - icon / 2, box.center().y() - icon / 2, icon, icon),
              QStringLiteral("menu_book"), accent_);
}

// ---- Appear -----------------------------------------------------------------

namespace {
constexpr int kRise = 14;
}

int Appear::durationMs(int index) { return 260 + 50 * std::clamp(index, 0, 8); }

Appear::Appear(int index, QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(child);
    fade_ = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(fade_);
    animation_ = new QVariantAnimation(this);
    animation_->setObjectName(QStringLiteral("appear"));
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(durationMs(index));
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { apply(v.toDouble()); });
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        apply(1);
        // A finished fade costs nothing more to paint.
        setGraphicsEffect(nullptr);
        fade_ = nullptr;
    });
    apply(0);
    animation_->start();
}

void Appear::apply(double t) {
    if (fade_) fade_->setOpacity(t);
    const int down = int(std::round((1 - t) * kRise));
    layout()->setContentsMargins(0, down, 0, 0);
}

// ---- ColumnGridLayout --------------------------------------------------------

ColumnGridLayout::ColumnGridLayout(int perColumn, int maxColumns, int hSpacing, int vSpacing, QWidget* parent)
    : ArrangedLayout(parent), perColumn_(perColumn), maxColumns_(maxColumns), hSpacing_(hSpacing), vSpacing_(vSpacing) {}

int ColumnGridLayout::columnsFor(int width, int perColumn, int maxColumns, int minColumns) {
    return std::clamp(width / perColumn, minColumns, maxColumns);
}

QSize ColumnGridLayout::sizeHint() const {
    const int width = perColumn_ * std::min<int>(maxColumns_, std::max<qsizetype>(1, items().size()));
    return QSize(width, heightForWidth(width));
}

int ColumnGridLayout::arrange(const QRect& rect, bool apply) const {
    const int width = rect.width();
    const int columns = columnsFor(width, perColumn_, maxColumns_, minColumns_);
    if (apply) columns_ = columns;
    const double cardWidth = std::max(0.0, double(width - hSpacing_ * (columns - 1)) / columns);
    int y = rect.y();
    for (qsizetype start = 0; start < items().size(); start += columns) {
        int rowHeight = 0;
        const qsizetype end = std::min<qsizetype>(items().size(), start + columns);
        for (qsizetype i = start; i < end; ++i) {
            QLayoutItem* item = items()[i];
            const int h = item->hasHeightForWidth() ? item->heightForWidth(int(cardWidth)) : item->sizeHint().height();
            rowHeight = std::max(rowHeight, h);
        }
        if (apply) {
            for (qsizetype i = start; i < end; ++i) {
                const int col = int(i - start);
                const int x = rect.x() + int(std::round(col * (cardWidth + hSpacing_)));
                items()[i]->setGeometry(QRect(x, y, int(cardWidth), rowHeight));
            }
        }
        y += rowHeight;
        if (end < items().size()) y += vSpacing_;
    }
    return y - rect.y();
}

// ---- Buttons -----------------------------------------------------------------

QPushButton* libraryButton(const QString& text, const QString& icon, int kind, const QString& objectName,
                           QColor iconColor) {
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    const auto buttonKind = static_cast<ButtonKind>(kind);
    setButtonKind(button, buttonKind);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    if (!icon.isEmpty()) {
        QColor color = iconColor;
        if (!color.isValid())
            color = buttonKind == ButtonKind::filled ? QColor(Qt::white) : QColor::fromRgba(library::kBlue);
        button->setIcon(glyphIcon(icon, color, 18));
        button->setIconSize(QSize(18, 18));
    }
    return button;
}

// ---- FavouriteStar ----------------------------------------------------------

FavouriteStar::FavouriteStar(bool favourite, QWidget* parent) : QToolButton(parent), favourite_(!favourite) {
    setObjectName(QStringLiteral("favourite"));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(kSize, kSize));
    swap_ = new QVariantAnimation(this);
    swap_->setStartValue(0.0);
    swap_->setEndValue(1.0);
    swap_->setDuration(kSwapMs);
    connect(swap_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        t_ = v.toDouble();
        update();
    });
    setFavourite(favourite, false);
}

QIcon FavouriteStar::iconFor(bool favourite) {
    return glyphIcon(favourite ? QStringLiteral("star") : QStringLiteral("star_border"),
                     QColor::fromRgba(favourite ? library::kAmber : library::kGrey), kSize);
}

void FavouriteStar::setFavourite(bool favourite, bool animate) {
    if (favourite == favourite_) return;
    favourite_ = favourite;
    const QString tip = favourite ? QStringLiteral("Remove from Favourites") : QStringLiteral("Add to Favourites");
    setToolTip(tip);
    setAccessibleName(tip);
    setIcon(iconFor(favourite));
    // A swap turned back half-way goes on from the sizes the stars had.
    const double from = swapping() ? 1 - t_ : 0.0;
    swap_->stop();
    if (!animate) {
        t_ = 1;
        update();
        return;
    }
    t_ = from;
    swap_->setStartValue(from);
    swap_->setDuration(std::max(1, int(std::lround(kSwapMs * (1 - from)))));
    swap_->start();
    update();
}

bool FavouriteStar::swapping() const { return swap_->state() == QAbstractAnimation::Running; }

void FavouriteStar::paintEvent(QPaintEvent* event) {
    if (!swapping()) {
        QToolButton::paintEvent(event);
        return;
    }
    // The button's ground without its icon, then both stars at their scales.
    QStylePainter p(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.icon = QIcon();
    option.text.clear();
    p.drawComplexControl(QStyle::CC_ToolButton, option);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(rect()).center();
    const auto draw = [&](bool favourite, double scale) {
        if (scale <= 0) return;
        const QSizeF size = QSizeF(kSize, kSize) * scale;
        const QRectF target(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
                            size.height());
        iconFor(favourite).paint(&p, target.toAlignedRect());
    };
    draw(!favourite_, 1 - t_);
    draw(favourite_, t_);
}

QPushButton* searchControls(QLineEdit* field, int width, const QString& buttonName, QWidget* owner,
                            std::function<void()> search, const char* what) {
    field->setFixedWidth(width);
    field->addAction(glyphIcon(QStringLiteral("search"), QColor::fromRgba(library::kGrey), 18),
                     QLineEdit::LeadingPosition);
    auto* go = libraryButton(QStringLiteral("Search"), {}, int(ButtonKind::filled), buttonName);
    QObject::connect(go, &QPushButton::clicked, owner, guard([search](auto&&...) { search(); }, what));
    QObject::connect(field, &QLineEdit::returnPressed, owner, guard([search](auto&&...) { search(); }, what));
    return go;
}

void searchAfterFirstFrame(QWidget* owner, bool& started, std::function<void()> search, const char* what) {
    if (started) return;
    started = true;
    QTimer::singleShot(0, owner, guard(std::move(search), what));
}

QToolButton* libraryIconButton(const QString& icon, QColor color, int size, const QString& tooltip,
                               const QString& objectName) {
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setIcon(glyphIcon(icon, color, size));
    button->setIconSize(QSize(size, size));
    return button;
}

QWidget* busyIndicator(const QString& objectName) {
    auto* holder = new QWidget;
    holder->setObjectName(objectName);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 40, 0, 40);
    auto* busy = new QProgressBar;
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(160, 6);
    row->addStretch(1);
    row->addWidget(busy);
    row->addStretch(1);
    return holder;
}

QWidget* choiceContent(const QString& icon, const QString& text, bool selected) {
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new Icon(icon, 20, QColor::fromRgba(selected ? library::kBlue : library::kGrey)));
    auto* label = new StyledLabel(text, Qb::text().withWeight(700));
    label->setObjectName(QStringLiteral("choiceLabel"));
    row->addWidget(label);
    return inner;
}

// ---- Failures -----------------------------------------------------------------

bool isOffline(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const OfflineException&) {
        return true;
    } catch (...) {
        return false;
    }
}

QString failureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const QbException& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Something went wrong.");
    }
}

} // namespace qb
