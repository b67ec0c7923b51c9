#include "quillbrook_desktop/teacher/pages/live/live_watch.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/teacher/views/teacher_marks.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr QRgb kNavy = 0xFF101632;

} // namespace

// The picture area of a box, painted by the box.
class LiveFramePicture : public QWidget {
public:
    explicit LiveFramePicture(LiveFrameBox* box) : QWidget(box), box_(box) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 14, 14);
        p.fillPath(shape, QColor::fromRgba(kNavy));
        const QImage& image = box_->image_;
        if (image.isNull()) {
            paintIcon(p, QRectF(width() / 2.0 - 18, height() / 2.0 - 18, 36, 36), QStringLiteral("hourglass_empty"),
                      QColor(255, 255, 255, 150));
            return;
        }
        const QSizeF fitted = QSizeF(image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        p.setClipPath(shape);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, image);
    }

private:
    LiveFrameBox* box_;
};

LiveFrameBox::LiveFrameBox(QString kind, QWidget* parent) : QWidget(parent), kind_(std::move(kind)) {
    setObjectName(kind_ == QLatin1String("Screen") ? QStringLiteral("screenBox") : QStringLiteral("cameraBox"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    picture_ = new LiveFramePicture(this);
    picture_->setFixedHeight(kHeight);
    column->addWidget(picture_);
    caption_ = new StyledLabel(caption(), Qb::small(QColor::fromRgba(palette::hint)), this);
    caption_->setObjectName(QStringLiteral("frameCaption"));
    column->addWidget(caption_);
}

QString LiveFrameBox::caption() const { return image_.isNull() ? kind_ + QStringLiteral(" · waiting") : kind_; }

void LiveFrameBox::setImage(const QImage& image) {
    if (image.cacheKey() == image_.cacheKey()) return;
    image_ = image;
    caption_->setText(caption());
    picture_->update();
}

void LiveFrameBox::paintEvent(QPaintEvent*) {}

LiveWatchPanel::LiveWatchPanel(QString name, bool camera, bool pictures, std::function<void()> onKeep,
                               std::function<void()> onStop, QWidget* parent)
    : QWidget(parent), name_(std::move(name)) {
    setObjectName(QStringLiteral("watchPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new Icon(QStringLiteral("visibility"), 22, QColor::fromRgba(palette::primary)));
    auto* title = new StyledLabel(QStringLiteral("Watching ") + name_, Qb::title(), this);
    title->setObjectName(QStringLiteral("watchTitle"));
    head->addWidget(title, 1);
    pill_ = new QLabel(this);
    pill_->setObjectName(QStringLiteral("watchPill"));
    head->addWidget(pill_);
    column->addLayout(head);

    auto* sentence = new StyledLabel(QStringLiteral("They see a notice that you are watching. One student at a time: "
                                                    "watching another ends this one. Nothing is kept unless you press "
                                                    "Keep."),
                                     Qb::small(), this);
    sentence->setWordWrap(true);
    column->addWidget(sentence);

    auto* frames = new QHBoxLayout;
    frames->setSpacing(12);
    screenBox_ = new LiveFrameBox(QStringLiteral("Screen"), this);
    frames->addWidget(screenBox_, 2);
    if (camera) {
        cameraBox_ = new LiveFrameBox(QStringLiteral("Camera"), this);
        frames->addWidget(cameraBox_, 1);
    }
    column->addLayout(frames);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    if (pictures) {
        keep_ = new QPushButton(glyphIcon(QStringLiteral("photo_camera"), Qt::white), QStringLiteral("Keep this picture"), this);
        keep_->setObjectName(QStringLiteral("keepPicture"));
        setButtonKind(keep_, ButtonKind::filled);
        connect(keep_, &QPushButton::clicked, this, [onKeep] { onKeep(); });
        buttons->addWidget(keep_);
    }
    stop_ = new QPushButton(glyphIcon(QStringLiteral("visibility_off"), QColor::fromRgba(palette::primary)),
                            QStringLiteral("Stop watching"), this);
    stop_->setObjectName(QStringLiteral("stopWatching"));
    setButtonKind(stop_, ButtonKind::outlined);
    connect(stop_, &QPushButton::clicked, this, [onStop] { onStop(); });
    buttons->addWidget(stop_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    draw(QImage(), QImage(), false);
}

void LiveWatchPanel::draw(const QImage& screen, const QImage& camera, bool live) {
    screenBox_->setImage(screen);
    if (cameraBox_) cameraBox_->setImage(camera);
    pill_->setText(live ? QStringLiteral("Live") : QStringLiteral("Waiting for their screen…"));
    pill_->setStyleSheet(tintedLabelStyle(live ? 0xFF067647 : 0xFFB54708, 28,
                                          QStringLiteral("border-radius:11px;padding:3px 10px;font-weight:600;")));
}

QString LiveWatchPanel::pillText() const { return pill_->text(); }

} // namespace qb
