#include "quillbrook_desktop/screens/library/video_actions.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/library/library_parts.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/web_links.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>

namespace qb {

namespace {

VideoPlayer& currentPlayer() {
    static VideoPlayer player;
    return player;
}

constexpr QRgb kSavedBlue = 0xFF1D4ED8;
constexpr QRgb kHelpedGreen = 0xFF15803D;
constexpr QRgb kNotHelpedBrown = 0xFFB45309;

} // namespace

VideoNews& VideoNews::instance() {
    static VideoNews news;
    return news;
}

void setVideoPlayer(VideoPlayer player) { currentPlayer() = std::move(player); }
const VideoPlayer& videoPlayer() { return currentPlayer(); }

QCoro::Task<void> playVideo(QWidget* context, KbVideo video) {
    if (currentPlayer()) {
        auto playing = currentPlayer()(context, std::move(video));
        co_await std::move(playing);
        co_return;
    }
    WebLinks::open(video.url);
}

QString videoSourceLine(const KbVideo& video) {
    const QString channel = video.channel && !video.channel->trimmed().isEmpty() ? *video.channel
                                                                                  : QStringLiteral("a trusted teacher");
    QStringList parts{QStringLiteral("Video by ") + channel + QStringLiteral(" on YouTube")};
    if (!video.duration.isEmpty()) parts.append(video.duration);
    if (!video.data.isEmpty()) parts.append(QStringLiteral("about ") + video.data + QStringLiteral(" of data"));
    return parts.join(QStringLiteral(" · "));
}

// ---- VideoSaveButton ------------------------------------------------------------

VideoSaveButton::VideoSaveButton(const KbVideo& video, std::function<void(bool)> onChanged, QColor color,
                                 bool labelled, QWidget* parent)
    : QPushButton(parent), videoId_(video.id), onChanged_(std::move(onChanged)), color_(color), labelled_(labelled),
      saved_(video.saved) {
    setObjectName(QStringLiteral("videoSave"));
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
    setButtonKind(this, ButtonKind::text);
    if (!labelled_) setFlat(true);
    connect(this, &QPushButton::clicked, this, [this] {
        if (busy_) return;
        spawn(toggle(), "save a video");
    });
    connect(&VideoNews::instance(), &VideoNews::saved, this, [this](qint64 id, bool saved) {
        if (id != videoId_ || busy_ || saved == saved_) return;
        saved_ = saved;
        refresh();
    });
    refresh();
}

void VideoSaveButton::refresh() {
    const QColor ink = saved_ ? QColor::fromRgba(kSavedBlue) : color_;
    // The icon font's outline face draws both bookmarks alike: saved is the
    // filled one.
    setIcon(saved_ ? filledGlyphIcon(QStringLiteral("bookmark"), ink, 20)
                   : glyphIcon(QStringLiteral("bookmark_border"), ink, 20));
    setIconSize(QSize(20, 20));
    if (labelled_) {
        setText(saved_ ? QStringLiteral("Saved") : QStringLiteral("Save"));
        setStyleSheet(QStringLiteral("color: %1;").arg(ink.name()));
        setToolTip({});
    } else {
        setText({});
        const QString tip = saved_ ? QStringLiteral("Remove from saved videos") : QStringLiteral("Save to my videos");
        setToolTip(tip);
        setAccessibleName(tip);
    }
    setEnabled(!busy_);
}

QCoro::Task<void> VideoSaveButton::toggle() {
    const bool before = saved_;
    const bool wanted = !before;
    saved_ = wanted;
    busy_ = true;
    refresh();
    QPointer<VideoSaveButton> self(this);
    bool ok = false;
    bool answer = false;
    try {
        // Inside the guarded part: a button that finds no session rolls
        // back and says so, like one whose request failed.
        StudyApp& app = AppScope::read(this);
        auto saving = app.saveVideo(videoId_, wanted);
        answer = co_await std::move(saving);
        ok = true;
    } catch (...) {
        ok = false;
    }
    if (!self) co_return;
    busy_ = false;
    if (!ok) {
        saved_ = before;
        refresh();
        showMessageToast(QStringLiteral("Could not save it. Check your internet and try again."), this, 4000);
        co_return;
    }
    saved_ = answer;
    refresh();
    emit VideoNews::instance().saved(videoId_, answer);
    showMessageToast(answer ? QStringLiteral("Saved: find it in Saved videos.")
                            : QStringLiteral("Taken off your saved videos."),
                     this, 2000);
    // Last: the change action may search again and replace this button.
    if (onChanged_) onChanged_(answer);
}

// ---- VideoVote ---------------------------------------------------------------------

VideoVote::VideoVote(const KbVideo& video, TextStyle style, QWidget* parent)
    : QWidget(parent), videoId_(video.id), style_(std::move(style)), mine_(video.myVote), label_(video.helpful) {
    setObjectName(QStringLiteral("videoVote"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    const QColor plain = (style_.color.isValid() ? style_.color : QColor::fromRgba(library::kGrey));
    up_ = libraryIconButton(QStringLiteral("thumb_up"), plain, 18, QStringLiteral("It helped"),
                            QStringLiteral("voteHelped"));
    down_ = libraryIconButton(QStringLiteral("thumb_down"), plain, 18, QStringLiteral("It did not help"),
                              QStringLiteral("voteNotHelped"));
    text_ = new StyledLabel(QString(), style_);
    text_->setObjectName(QStringLiteral("voteLabel"));
    text_->setElide(Qt::ElideRight);
    row->addWidget(up_);
    row->addWidget(down_);
    row->addWidget(text_, 1);
    connect(up_, &QToolButton::clicked, this, [this] {
        if (!busy_) spawn(vote(true), "vote on a video");
    });
    connect(down_, &QToolButton::clicked, this, [this] {
        if (!busy_) spawn(vote(false), "vote on a video");
    });
    connect(&VideoNews::instance(), &VideoNews::voted, this, [this](qint64 id, int vote, const QString& helpful) {
        if (id != videoId_ || busy_) return;
        mine_ = vote < 0 ? std::nullopt : std::optional<bool>(vote == 1);
        if (!helpful.isEmpty()) label_ = helpful;
        refresh();
    });
    refresh();
}

QString VideoVote::labelText() const {
    if (mine_ == true) return QStringLiteral("Thank you: it helped");
    if (mine_ == false) return QStringLiteral("Thank you for saying");
    return label_.value_or(QStringLiteral("Did it help?"));
}

void VideoVote::refresh() {
    const QColor plain = (style_.color.isValid() ? style_.color : QColor::fromRgba(library::kGrey));
    const bool upOn = mine_ == true;
    const bool downOn = mine_ == false;
    // Material Symbols draws the outlined thumbs; the chosen one is filled
    // and coloured.
    up_->setIcon(upOn ? filledGlyphIcon(QStringLiteral("thumb_up"), QColor::fromRgba(kHelpedGreen), 18)
                      : glyphIcon(QStringLiteral("thumb_up"), plain, 18));
    down_->setIcon(downOn ? filledGlyphIcon(QStringLiteral("thumb_down"), QColor::fromRgba(kNotHelpedBrown), 18)
                          : glyphIcon(QStringLiteral("thumb_down"), plain, 18));
    up_->setCheckable(true);
    down_->setCheckable(true);
    up_->setChecked(upOn);
    down_->setChecked(downOn);
    up_->setEnabled(!busy_);
    down_->setEnabled(!busy_);
    text_->setText(labelText());
}

QCoro::Task<void> VideoVote::vote(bool value) {
    const std::optional<bool> old = mine_;
    const std::optional<bool> send = old == value ? std::nullopt : std::optional<bool>(value);
    mine_ = send;
    busy_ = true;
    refresh();
    QPointer<VideoVote> self(this);
    std::optional<std::pair<std::optional<QString>, std::optional<bool>>> answer;
    try {
        StudyApp& app = AppScope::read(this);
        auto rating = app.rateVideo(videoId_, send);
        answer = co_await std::move(rating);
    } catch (...) {
        answer.reset();
    }
    if (!self) co_return;
    busy_ = false;
    if (!answer) {
        mine_ = old;
        refresh();
        showMessageToast(QStringLiteral("Your vote could not be sent. Check your internet and try again."), this, 4000);
        co_return;
    }
    mine_ = answer->second;
    if (answer->first) label_ = answer->first;
    refresh();
    emit VideoNews::instance().voted(videoId_, mine_ ? (*mine_ ? 1 : 0) : -1, answer->first.value_or(QString()));
}

} // namespace qb
