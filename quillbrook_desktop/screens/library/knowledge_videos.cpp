#include "quillbrook_desktop/screens/library/knowledge_videos.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/library/library_parts.h"
#include "quillbrook_desktop/screens/library/video_actions.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/empty_panel.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr QRgb kThumbGrey = 0xFFEEF0F8;
constexpr QRgb kOrangeFill = 0xFFFFEDD5;
constexpr QRgb kOrangeInk = 0xFFC2410C;

} // namespace

// ---- KnowledgeVideos -----------------------------------------------------------------

KnowledgeVideos::KnowledgeVideos(std::optional<qint64> topicId, std::optional<QString> query, QWidget* parent)
    : QWidget(parent), topicId_(topicId) {
    setObjectName(QStringLiteral("knowledgeVideos"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(16);
    search_ = new QLineEdit(query.value_or(QString()));
    search_->setObjectName(QStringLiteral("videoSearch"));
    if (!topicId_) {
        auto* bar = new QWidget;
        bar->setObjectName(QStringLiteral("videoControls"));
        auto* wrap = new WrapLayout(10, 10, bar);
        wrap->setCentredRows(true);
        all_ = new ChoiceBox(true, [this] { guarded([this] { setSavedOnly(false); }, "all videos"); },
                             choiceContent(QStringLiteral("play_circle"), QStringLiteral("All videos"), true));
        all_->setObjectName(QStringLiteral("allVideos"));
        saved_ = new ChoiceBox(false, [this] { guarded([this] { setSavedOnly(true); }, "saved videos"); },
                               choiceContent(QStringLiteral("bookmark"), QStringLiteral("Saved videos"), false));
        saved_->setObjectName(QStringLiteral("savedVideos"));
        wrap->addWidget(all_);
        wrap->addWidget(saved_);
        auto* go = searchControls(search_, 360, QStringLiteral("searchVideos"), this, [this] { load(); },
                                  "search videos");
        wrap->addWidget(search_);
        wrap->addWidget(go);
        column_->addWidget(bar);
    } else {
        // With a topic id the search is the topic's: no field to type in.
        search_->setParent(this);
        search_->hide();
    }
    setSavedOnly(false);
    showResult();
}

void KnowledgeVideos::setSavedOnly(bool savedOnly) {
    const bool changed = savedOnly != savedOnly_;
    savedOnly_ = savedOnly;
    if (all_) {
        all_->setSelected(!savedOnly);
        saved_->setSelected(savedOnly);
        // The icons follow the choice.
        if (auto* icon = all_->child()->findChild<Icon*>())
            icon->setColor(QColor::fromRgba(savedOnly ? library::kGrey : library::kBlue));
        if (auto* icon = saved_->child()->findChild<Icon*>())
            icon->setColor(QColor::fromRgba(savedOnly ? library::kBlue : library::kGrey));
        search_->setPlaceholderText(savedOnly ? QStringLiteral("Search your saved videos")
                                              : QStringLiteral("Search a topic: moles, quadratic equations, concord…"));
    }
    if (changed) load();
}

void KnowledgeVideos::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    searchAfterFirstFrame(this, started_, [this] { load(); }, "search videos");
}

void KnowledgeVideos::load() {
    const QString text = search_->text().trimmed();
    const int generation = ++generation_;
    state_ = SearchState::running;
    searched_ = text;
    showResult();
    StudyApp& app = AppScope::read(this);
    runSearch<VideoResults>(this, app.knowledgeVideos(text, savedOnly_, topicId_),
                            [this, generation](VideoResults results, std::exception_ptr failure) {
                                if (generation_ != generation) return;
                                failure_ = failure;
                                results_ = failure ? VideoResults() : std::move(results);
                                state_ = failure ? SearchState::failed : SearchState::done;
                                showResult();
                            });
}

QString KnowledgeVideos::titleFor(bool savedOnly, const QString& searched, int count, bool hasSections) {
    if (savedOnly)
        return searched.isEmpty() ? QStringLiteral("Your saved videos")
                                  : QString::number(count) + QStringLiteral(" of your saved videos");
    if (!searched.isEmpty())
        return QString::number(count) + (count == 1 ? QStringLiteral(" video") : QStringLiteral(" videos"));
    return hasSections ? QStringLiteral("More lessons") : QStringLiteral("Lessons");
}

void KnowledgeVideos::showResult() {
    delete result_;
    grids_.clear();
    listTitle_.clear();
    QWidget* shown = nullptr;
    auto makeGrid = [this](const QList<KbVideo>& videos, std::function<void(bool)> onChanged) {
        auto* cards = new QWidget;
        cards->setObjectName(QStringLiteral("videoGrid"));
        auto* grid = new ColumnGridLayout(250, 5, 14, 16, cards);
        for (const KbVideo& video : videos) grid->addWidget(new VideoCard(video, onChanged));
        grids_.append(grid);
        return cards;
    };
    if (state_ == SearchState::running) {
        shown = busyIndicator();
    } else if (state_ == SearchState::failed) {
        const bool offline = isOffline(failure_);
        const QString text = offline ? QStringLiteral("Videos need the internet. Connect, then search again.")
                                     : QStringLiteral("The videos could not be fetched: ") + failureText(failure_);
        shown = searchFailurePanel(offline, text, [this] { load(); });
    } else if (results_.videos.isEmpty() && results_.weak.isEmpty()) {
        const QString saveText = QStringLiteral("Click the bookmark on a video and it waits here, on every device you "
                                                "sign in on: no searching all over again.");
        QString title, body;
        if (!savedOnly_ && !searched_.isEmpty()) {
            title = QStringLiteral("No video on that yet");
            body = QStringLiteral("Try the topic's name as your syllabus says it.");
        } else if (!savedOnly_) {
            title = QStringLiteral("Videos are on their way");
            body = QStringLiteral("Quillbrook is choosing lessons from trusted teachers for every topic. They appear "
                                  "here as they are approved.");
        } else if (!searched_.isEmpty()) {
            title = QStringLiteral("None of your saved videos matches that");
            body = saveText;
        } else {
            title = QStringLiteral("Nothing saved yet");
            body = saveText;
        }
        shown = new EmptyPanel(QStringLiteral("play_circle"), QColor::fromRgba(library::kBlue), title, body);
        shown->setObjectName(QStringLiteral("noVideos"));
    } else {
        shown = new QWidget;
        auto* list = new QVBoxLayout(shown);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(14);
        for (const WeakTopic& section : std::as_const(results_.weak)) {
            auto* heading = new QWidget;
            heading->setObjectName(QStringLiteral("weakSection"));
            auto* row = new QHBoxLayout(heading);
            row->setContentsMargins(0, 6, 0, 0);
            row->setSpacing(10);
            row->addWidget(new StyledLabel(QStringLiteral("For you: ") + section.topicName,
                                           TextStyle{16, 600, std::nullopt, std::nullopt, {},
                                                     QColor::fromRgba(library::kInk)}));
            row->addWidget(new Chip(section.state == QLatin1String("nearly") ? QStringLiteral("Nearly")
                                                                             : QStringLiteral("Not yet"),
                                    QColor::fromRgba(kOrangeFill), QColor::fromRgba(kOrangeInk)));
            row->addStretch(1);
            list->addWidget(heading);
            list->addWidget(makeGrid(section.videos, nullptr));
        }
        if (!results_.videos.isEmpty()) {
            listTitle_ = titleFor(savedOnly_, searched_, int(results_.videos.size()), !results_.weak.isEmpty());
            auto* title = new StyledLabel(listTitle_, Qb::title());
            title->setObjectName(QStringLiteral("videosTitle"));
            list->addWidget(title);
            if (results_.corrected && !results_.corrected->isEmpty()) {
                auto* corrected = new StyledLabel(QStringLiteral("Showing results for ") + *results_.corrected,
                                                  Qb::small());
                corrected->setObjectName(QStringLiteral("corrected"));
                list->addWidget(corrected);
            }
            std::function<void(bool)> onChanged;
            if (savedOnly_) {
                QPointer<KnowledgeVideos> self(this);
                // Replaces the card that calls it: search again on a later turn.
                onChanged = [self](bool) {
                    if (self) QTimer::singleShot(0, self, guard([self] { if (self) self->load(); }, "search videos"));
                };
            }
            list->addWidget(makeGrid(results_.videos, onChanged));
        }
        auto* note = new StyledLabel(
            QStringLiteral("Videos play in YouTube's player and use your data (about 5 MB a minute at low quality)."),
            Qb::small());
        note->setWordWrap(true);
        list->addWidget(note);
    }
    shown->setParent(this);
    result_ = shown;
    column_->addWidget(result_);
}

// ---- VideoCard ---------------------------------------------------------------------------

VideoCard::VideoCard(KbVideo video, std::function<void(bool)> onChanged, QWidget* parent)
    : QWidget(parent), video_(std::move(video)) {
    setObjectName(QStringLiteral("video:%1").arg(video_.id));
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new VideoThumb(video_.thumbnail, video_.duration));
    auto* title = new StyledLabel(video_.title, Qb::title().withSize(14.5));
    title->setObjectName(QStringLiteral("videoTitle"));
    title->setWordWrap(true);
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 4);
    column->addWidget(title);
    QStringList facts;
    if (video_.channel && !video_.channel->isEmpty()) facts.append(*video_.channel);
    if (!video_.topics.isEmpty()) facts.append(video_.topics.first());
    auto* line = new StyledLabel(facts.join(QStringLiteral(" · ")), Qb::small());
    line->setObjectName(QStringLiteral("videoFacts"));
    line->setElide(Qt::ElideRight);
    column->addWidget(line);
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->addWidget(new VideoVote(video_, Qb::small()), 1);
    actions->addWidget(new VideoSaveButton(video_, std::move(onChanged), QColor::fromRgba(library::kGrey), false));
    column->addLayout(actions);

    auto* lift = new HoverLift(inner, [this] { guarded([this] { play(); }, "play a video"); }, 3, 12,
                               QStringLiteral("Play"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(lift);
}

void VideoCard::play() { spawn(playVideo(this, video_), "play a video"); }

// ---- VideoThumb -----------------------------------------------------------------------------

VideoThumb::VideoThumb(std::optional<QString> thumbnail, QString duration, QWidget* parent)
    : QWidget(parent), duration_(std::move(duration)) {
    setObjectName(QStringLiteral("videoThumb"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (thumbnail && !thumbnail->trimmed().isEmpty()) {
        QPointer<VideoThumb> self(this);
        ImageLoader::shared().load(*thumbnail, this, [self](const QImage& image) {
            if (!self) return;
            self->picture_ = image;
            self->update();
        });
    }
}

void VideoThumb::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    QPainterPath clip;
    clip.addRoundedRect(box, 12, 12);
    p.setClipPath(clip);
    if (picture_.isNull()) {
        p.fillRect(box, QColor::fromRgba(kThumbGrey));
    } else {
        const QSizeF size = QSizeF(picture_.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                           size.height()),
                    picture_);
    }
    const double play = std::min(box.width(), box.height()) * 0.36;
    QColor white(Qt::white);
    white.setAlphaF(0.7);
    paintIcon(p, QRectF(box.center().x() - play / 2, box.center().y() - play / 2, play, play),
              QStringLiteral("play_circle"), white);
    if (!duration_.isEmpty()) {
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(11);
        p.setFont(font);
        const QFontMetricsF metrics(font);
        const QSizeF badge(metrics.horizontalAdvance(duration_) + 12, metrics.height() + 4);
        const QRectF where(box.right() - badge.width() - 8, box.bottom() - badge.height() - 8, badge.width(),
                           badge.height());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 200));
        p.drawRoundedRect(where, 5, 5);
        p.setPen(Qt::white);
        p.drawText(where, Qt::AlignCenter, duration_);
    }
}

} // namespace qb
