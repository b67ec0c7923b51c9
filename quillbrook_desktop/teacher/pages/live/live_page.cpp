#include "quillbrook_desktop/teacher/pages/live/live_page.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/live/live_dialogs.h"
#include "quillbrook_desktop/teacher/pages/live/live_rules.h"
#include "quillbrook_desktop/teacher/pages/live/live_watch.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/teacher_marks.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace qb {

namespace {

// The line under the word box: always two lines high, whatever it says (the
// hint before any word, a short word after), so the candidates' rows below
// never move when a word is sent. Words that need more than two lines end
// with "…" on the second, the whole in the tooltip.
class NoticesLine : public StyledLabel {
public:
    NoticesLine() : StyledLabel(QString(), Qb::small()) {
        setObjectName(QStringLiteral("noticesLine"));
        setWordWrap(true);
        setMinimumWidth(0);
        setFixedHeight(int(std::ceil(2 * Qb::small().lineHeight())));
    }
    void setWhole(const QString& text) {
        if (text == whole_) return;
        whole_ = text;
        fit();
    }
    bool hasHeightForWidth() const override { return false; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        StyledLabel::resizeEvent(event);
        if (event->oldSize().width() != width()) fit();
    }

private:
    void fit() {
        // A little narrower than the label, so the label's own wrapping
        // never needs a third line for what was cut to two here.
        const double room = std::max(0, contentsRect().width() - 4);
        const QFont font = Qb::small().font().resolve(this->font());
        QTextLayout layout(whole_, font);
        layout.beginLayout();
        QList<QTextLine> lines;
        for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < 3; line = layout.createLine()) {
            line.setLineWidth(room);
            lines << line;
        }
        layout.endLayout();
        QString shown = whole_;
        if (room > 0 && lines.size() > 2) {
            const int second = lines[1].textStart();
            shown = whole_.left(second) +
                    QFontMetricsF(font).elidedText(whole_.mid(second), Qt::ElideRight, room);
        }
        setToolTip(shown == whole_ ? QString() : whole_);
        if (text() != shown) setText(shown);
    }

    QString whole_;
};

QWidget* busyIndicator(const char* name) {
    auto* busy = new QProgressBar;
    busy->setObjectName(QString::fromUtf8(name));
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(48, 6);
    return busy;
}

// A panel of a state without exams: an icon (or the busy indicator) beside a sentence.
QWidget* statePanel(QWidget* lead, const QString& sentence) {
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(lead, 0, Qt::AlignVCenter);
    auto* text = new StyledLabel(sentence, Qb::text());
    text->setObjectName(QStringLiteral("stateText"));
    text->setWordWrap(true);
    row->addWidget(text, 1);
    auto* panel = new Panel(inner, QMargins(20, 18, 20, 18));
    panel->setObjectName(QStringLiteral("statePanel"));
    return new PageBody({panel});
}

QLabel* pill(const LiveLook& look) {
    auto* label = new QLabel(look.label);
    label->setObjectName(QStringLiteral("statusPill"));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedWidth(104);
    label->setStyleSheet(tintedLabelStyle(
        look.color, 26, QStringLiteral("border-radius:11px;padding:3px 0;font-weight:600;font-size:12px;")));
    return label;
}

QFrame* thinLine() {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:#E3E7F7;"));
    return line;
}

void clear(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) delete w;
        else if (QLayout* inner = item->layout()) clear(inner);
        delete item;
    }
}

} // namespace

// The client of one request and what keeps it alive while the request runs.
struct LivePage::Line {
    ApiClient* client = nullptr;
    std::shared_ptr<const void> keep;
};

LivePage::LivePage(LivePageOptions options, QWidget* parent)
    : View(parent), options_(std::move(options)), clock_(options_.clock ? options_.clock : &Clock::system()) {
    setObjectName(QStringLiteral("LivePage"));
    if (!options_.tickers) options_.tickers = [] { return qtTicker(); };
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    markNeedsRebuild();
}

LivePage::~LivePage() {
    // Leaving sends nothing: the server ends a watch no page asks pictures for.
    if (timer_) timer_->stop();
    if (frameTimer_) frameTimer_->stop();
}

TeacherApp& LivePage::app() {
    if (!app_) app_ = &TeacherScope::read(this);
    return *app_;
}

qint64 LivePage::nowMs() const { return clock_->monotonicMs(); }

QCoro::Task<LivePage::Line> LivePage::line() {
    TeacherApp& teacher = app();
    ApiClient* client = co_await teacher.liveClient();
    Line out{client, nullptr};
    if (client && teacher.examLink() && client == &teacher.examLink()->client()) out.keep = teacher.examLink();
    co_return out;
}

void LivePage::start() {
    if (started_) return;
    started_ = true;
    timer_ = options_.tickers();
    QPointer<LivePage> self(this);
    timer_->start(int(options_.period.count()), [self] {
        if (self) spawn(self->refresh(), "live refresh");
    });
    spawn(refresh(), "live refresh");
}

void LivePage::showSentence(const QString& sentence) {
    message_ = sentence;
    markNeedsRebuild();
}

// At the bottom of the window, as every brief notice.
void LivePage::say(const QString& text, bool error) { replaceMessageToast(text, window(), error); }

// ---- Refresh ------------------------------------------------------------------------

QCoro::Task<void> LivePage::refresh() {
    if (busy_) co_return;
    busy_ = true;
    QPointer<LivePage> self(this);
    const int choicesAtStart = choices_;
    bool via = false;
    bool again = false;
    bool signedOut = false;
    std::optional<QString> sentence;
    try {
        const Line l = co_await line();
        if (!self) co_return;
        if (!l.client) {
            showSentence(live_text::noClient);
            busy_ = false;
            co_return;
        }
        via = l.client != &app().api();
        viaServer_ = via;
        const Json list = co_await l.client->liveExams();
        if (!self) co_return;
        QList<LiveExam> exams = readLiveExams(list);
        const std::optional<QString> chosen = qb::chooseExam(exams, examId_);
        std::optional<LiveRowsReply> reply;
        if (chosen) {
            const Json rows = co_await l.client->liveRows(*chosen);
            if (!self) co_return;
            reply = LiveRowsReply::fromJson(rows);
        }
        if (choices_ != choicesAtStart) {
            // The teacher chose another exam meanwhile: that choice stands,
            // these rows are of an exam no longer chosen.
            exams_ = std::move(exams);
            examId_ = qb::chooseExam(*exams_, examId_);
            again = true;
        } else {
            exams_ = std::move(exams);
            examId_ = chosen;
            rows_ = reply ? std::optional<QList<LiveRow>>(reply->rows) : std::optional<QList<LiveRow>>(QList<LiveRow>());
            if (reply) {
                proctor_ = reply->proctor;
                notices_ = reply->notices;
            }
        }
        message_.reset();
        markNeedsRebuild();
    } catch (const SignedOutException&) {
        signedOut = true;
    } catch (const OfflineException&) {
        sentence = live_text::offline;
    } catch (const ApiException& e) {
        sentence = e.message();
    } catch (...) {
        // Anything else (a reply of the wrong shape) shows nothing; the
        // next refresh tries again.
    }
    if (!self) co_return;
    if (sentence) showSentence(*sentence);
    if (signedOut) {
        if (via) co_await app().forgetExamServerSignIn();
        if (!self) co_return;
        showSentence(live_text::signIn);
    }
    busy_ = false;
    if (again) spawn(refresh(), "live refresh");
}

void LivePage::chooseExam(const QString& uuid) {
    ++choices_;
    examId_ = uuid;
    rows_.reset();
    markNeedsRebuild();
    spawn(refresh(), "live refresh");
}

void LivePage::setFilter(const QString& key) {
    filter_ = key;
    markNeedsRebuild();
}

// ---- Notices ----------------------------------------------------------------------------

QCoro::Task<void> LivePage::sendNotice() {
    const std::optional<QString> text = liveNoticeText(noticeBox_ ? noticeBox_->text() : QString());
    if (!text || !examId_ || sending_) co_return;
    const QString exam = *examId_;
    sending_ = true;
    if (sendButton_) sendButton_->setEnabled(false);
    QPointer<LivePage> self(this);
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto started = post(exam, [exam, notice = *text](ApiClient& client) { return client.liveNotice(exam, notice); });
    const std::optional<Json> reply = co_await std::move(started);
    if (!self) co_return;
    if (reply) {
        if (noticeBox_) noticeBox_->clear();
        say(liveReplyMessage(*reply).value_or(QStringLiteral("Sent to every screen.")));
        spawn(refresh(), "live refresh");
    }
    sending_ = false;
    if (sendButton_) sendButton_->setEnabled(true);
    markNeedsRebuild();
}

QCoro::Task<std::optional<Json>> LivePage::post(QString examId, std::function<QCoro::Task<Json>(ApiClient&)> request) {
    QPointer<LivePage> self(this);
    std::optional<Json> reply;
    std::optional<QString> failure;
    try {
        const Line l = co_await line();
        if (!self) co_return std::nullopt;
        if (!l.client || examId.isEmpty()) throw OfflineException();
        reply = co_await request(*l.client);
    } catch (const ApiException& e) {
        failure = e.message();
    } catch (...) {
        failure = live_text::notConnected;
    }
    if (!self) co_return std::nullopt;
    if (failure) say(*failure, true);
    co_return reply;
}

// ---- Actions -----------------------------------------------------------------------------

QMenu* LivePage::openMenu(qint64 studentId) {
    if (!rows_) return nullptr;
    const LiveRow* found = nullptr;
    for (const LiveRow& row : *rows_)
        if (row.studentId() == studentId) found = &row;
    if (!found) return nullptr;
    const LiveRow row = *found;
    // The exam is bound now: whatever is chosen later, the items act on it.
    const QString exam = examId_.value_or(QString());
    const bool camera = proctor_.withCamera();
    const bool watched = watch_ && watch_->studentId == studentId && watch_->examId == exam;
    if (menu_) menu_->deleteLater();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("liveMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const LiveMenuItem& item : liveMenu(row, proctor_.watch != QLatin1String("off"), watched)) {
        // "&" marks a shortcut letter in a menu; "&&" shows it.
        QAction* action = menu->addAction(glyphIcon(item.icon, QColor::fromRgba(item.red ? 0xFFB42318 : palette::ink)),
                                          QString(item.label).replace(QLatin1Char('&'), QStringLiteral("&&")));
        action->setData(item.key);
        QPointer<LivePage> self(this);
        connect(action, &QAction::triggered, this, [self, row, key = item.key, exam, camera] {
            if (self) spawn(self->act(row, key, exam, camera), "live action");
        });
    }
    menu_ = menu;
    return menu;
}

QCoro::Task<void> LivePage::act(LiveRow row, QString key, QString examId, bool withCamera) {
    if (key == QLatin1String("watch")) {
        co_await startWatch(row, examId, withCamera);
        co_return;
    }
    if (key == QLatin1String("unwatch")) {
        co_await stopWatch();
        co_return;
    }
    QPointer<LivePage> self(this);
    std::optional<qint64> minutes;
    if (key == QLatin1String("add_time")) {
        minutes = co_await askMinutes(this, row.name());
        if (!minutes) co_return;
    }
    if (!self) co_return;
    if (const std::optional<LiveConfirmation> ask = confirmationFor(key)) {
        const bool yes = co_await confirmLiveAction(this, row.name(), *ask);
        if (!self || !yes) co_return;
    }
    const Json body = liveActBody(row.studentId(), key, minutes);
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto started = post(examId, [examId, body](ApiClient& client) { return client.liveAct(examId, body); });
    const std::optional<Json> reply = co_await std::move(started);
    if (!self || !reply) co_return;
    say(liveReplyMessage(*reply).value_or(QStringLiteral("Done.")));
    std::optional<QString> code;
    if (const auto found = reply->find("code"); found != reply->end() && found->is_string()) code = found->get<QString>();
    if (code) {
        co_await showExitCode(this, row.name(), *code);
        if (!self) co_return;
    }
    co_await refresh();
}

// ---- The watch -----------------------------------------------------------------------------

QCoro::Task<void> LivePage::startWatch(LiveRow row, QString examId, bool withCamera) {
    QPointer<LivePage> self(this);
    const Json body = liveWatchBody(row.studentId(), true, withCamera);
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto started = post(examId, [examId, body](ApiClient& client) { return client.liveWatch(examId, body); });
    const std::optional<Json> reply = co_await std::move(started);
    if (!self || !reply) co_return;
    bool camera = false;
    if (const auto w = reply->find("watch"); w != reply->end() && w->is_object()) {
        const auto c = w->find("camera");
        camera = c != w->end() && c->is_boolean() && c->get<bool>();
    }
    say(liveReplyMessage(*reply).value_or(QStringLiteral("Watching ") + row.name() + QStringLiteral(".")));
    // A running watch is replaced without a stop order: the server ends the
    // teacher's earlier watch when a new one starts.
    watch_ = Watch{++watchSerial_, row.studentId(), row.name(), examId, camera, {}, {}, std::nullopt};
    markNeedsRebuild();
    if (frameTimer_) frameTimer_->stop();
    frameTimer_ = options_.tickers();
    frameTimer_->start(1000, [self] {
        if (self) spawn(self->pollFrames(), "live pictures");
    });
    spawn(pollFrames(), "live pictures");
    spawn(refresh(), "live refresh");
}

QCoro::Task<void> LivePage::pollFrames() {
    if (!watch_ || polling_) co_return;
    polling_ = true;
    const Watch held = *watch_;
    QPointer<LivePage> self(this);
    std::optional<QString> refused;
    std::optional<QString> ended;
    try {
        const Line l = co_await line();
        if (!self) co_return;
        if (l.client) {
            const std::optional<QByteArray> screen =
                co_await l.client->liveFrame(held.examId, held.studentId, QStringLiteral("screen"));
            if (!self) co_return;
            std::optional<QByteArray> camera;
            if (held.camera) {
                camera = co_await l.client->liveFrame(held.examId, held.studentId, QStringLiteral("camera"));
                if (!self) co_return;
            }
            if (watch_ && watch_->serial == held.serial) {
                bool came = false;
                // A picture that does not decode keeps the one before.
                QImage image;
                if (screen && image.loadFromData(*screen)) {
                    watch_->screen = image;
                    came = true;
                }
                QImage cameraImage;
                if (camera && cameraImage.loadFromData(*camera)) {
                    watch_->cameraFrame = cameraImage;
                    came = true;
                }
                if (came) watch_->lastFrameMs = nowMs();
                markNeedsRebuild();
                if (rows_ && examId_ == held.examId) {
                    for (const LiveRow& row : *rows_)
                        if (row.studentId() == held.studentId && !row.live())
                            ended = held.name + QStringLiteral(" has handed in or stopped; the watch ended.");
                }
            }
        }
    } catch (const ApiException& e) {
        refused = e.message();
    } catch (...) {
        // No connection, a sign-out, an unreadable reply: the next tick tries again.
    }
    if (!self) co_return;
    polling_ = false;
    if (refused) {
        say(*refused, true);
        if (watch_ && watch_->serial == held.serial) co_await stopWatch();
    } else if (ended && watch_ && watch_->serial == held.serial) {
        co_await stopWatch(ended);
    }
}

QCoro::Task<void> LivePage::stopWatch(std::optional<QString> because) {
    if (frameTimer_) frameTimer_->stop();
    frameTimer_.reset();
    if (!watch_) co_return;
    const Watch ended = *watch_;
    watch_.reset();
    markNeedsRebuild();
    QPointer<LivePage> self(this);
    try {
        const Line l = co_await line();
        if (!self) co_return;
        if (l.client && !ended.examId.isEmpty()) {
            const Json reply = co_await l.client->liveWatch(ended.examId, liveWatchBody(ended.studentId, false));
            if (!self) co_return;
            say(because.value_or(liveReplyMessage(reply).value_or(QStringLiteral("Stopped watching."))));
        }
    } catch (...) {
        // The watch is ended on the page all the same.
    }
    if (!self) co_return;
    spawn(refresh(), "live refresh");
}

QCoro::Task<void> LivePage::keep() {
    if (!watch_) co_return;
    const Watch held = *watch_;
    // Before the first picture there is nothing on screen to keep; saying "Kept." would be untrue.
    if (held.screen.isNull() && held.cameraFrame.isNull()) {
        say(QStringLiteral("No picture has come yet, so nothing is kept."));
        co_return;
    }
    QPointer<LivePage> self(this);
    const Json body = liveKeepBody(held.studentId);
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto started = post(
        held.examId, [exam = held.examId, body](ApiClient& client) { return client.liveKeep(exam, body); });
    const std::optional<Json> reply = co_await std::move(started);
    if (self && reply) say(liveReplyMessage(*reply).value_or(self->keptWhere(held.examId)));
}

// The picture stays with the exam's records on the server the exam runs
// on; nothing of it is kept on this computer.
QString LivePage::keptWhere(const QString& examId) const {
    const QString place = viaServer_ ? QStringLiteral("the school's exam server") : QStringLiteral("Quillbrook online");
    if (exams_)
        for (const LiveExam& exam : *exams_)
            if (exam.uuid == examId && !exam.title.isEmpty())
                return QStringLiteral("Kept on %1, with the records of \"%2\".").arg(place, exam.title);
    return QStringLiteral("Kept on %1, with the exam's records.").arg(place);
}

// ---- Drawing ---------------------------------------------------------------------------------

const LiveExam* LivePage::shownExam() const {
    if (!exams_ || exams_->isEmpty()) return nullptr;
    for (const LiveExam& exam : *exams_)
        if (examId_ && exam.uuid == *examId_) return &exam;
    return &exams_->first();
}

void LivePage::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    if (left_) left_->setFixedWidth(width() > 1000 ? 290 : 220);
    // The candidates' lines are laid for one side of that width or the other.
    if ((width() > 1000) != (event->oldSize().width() > 1000)) markNeedsRebuild();
}

void LivePage::rebuild() {
    start();
    if (!exams_ || exams_->isEmpty()) {
        buildStates();
        return;
    }
    if (stateView_) {
        delete stateView_;
        stateView_ = nullptr;
    }
    if (!columns_) {
        columns_ = new QWidget(this);
        columns_->setObjectName(QStringLiteral("liveColumns"));
        auto* row = new QHBoxLayout(columns_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);

        auto* leftScroll = new QScrollArea;
        leftScroll->setObjectName(QStringLiteral("examColumn"));
        leftScroll->setWidgetResizable(true);
        leftScroll->setFrameShape(QFrame::NoFrame);
        leftScroll->setFocusPolicy(Qt::NoFocus);
        leftScroll->setStyleSheet(QStringLiteral("QScrollArea#examColumn{border-right:1px solid #E3E7F7;}"));
        auto* listHost = new QWidget;
        examList_ = new QVBoxLayout(listHost);
        examList_->setContentsMargins(16, 24, 16, 24);
        examList_->setSpacing(10);
        leftScroll->setWidget(listHost);
        left_ = leftScroll;
        left_->setFixedWidth(width() > 1000 ? 290 : 220);
        row->addWidget(left_);

        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(32, 24, 32, 36);
        column->setSpacing(18);

        auto* header = new QHBoxLayout;
        auto* titles = new QVBoxLayout;
        titles->setSpacing(2);
        title_ = new StyledLabel(QString(), Qb::h2());
        title_->setObjectName(QStringLiteral("examTitle"));
        title_->setWordWrap(true);
        subtitle_ = new StyledLabel(QString(), Qb::small());
        subtitle_->setObjectName(QStringLiteral("examSubtitle"));
        titles->addWidget(title_);
        titles->addWidget(subtitle_);
        header->addLayout(titles, 1);
        sourceSlot_ = new QHBoxLayout;
        header->addLayout(sourceSlot_);
        column->addLayout(header);

        auto* noticeInner = new QWidget;
        auto* noticeColumn = new QVBoxLayout(noticeInner);
        noticeColumn->setContentsMargins(0, 0, 0, 0);
        noticeColumn->setSpacing(8);
        auto* noticeLabel = new StyledLabel(QStringLiteral("A word to every screen"), Qb::small());
        noticeColumn->addWidget(noticeLabel);
        auto* noticeRow = new QHBoxLayout;
        noticeBox_ = new QLineEdit;
        noticeBox_->setObjectName(QStringLiteral("noticeBox"));
        noticeBox_->setPlaceholderText(QStringLiteral("e.g. “Question 7: read kg as g”"));
        noticeBox_->setMaxLength(kLiveNoticeMax);
        noticeLabel->setBuddy(noticeBox_);
        QPointer<LivePage> self(this);
        connect(noticeBox_, &QLineEdit::returnPressed, this, [self] {
            if (self) spawn(self->sendNotice(), "live notice");
        });
        noticeRow->addWidget(noticeBox_, 1);
        sendButton_ = new QPushButton(QStringLiteral("Send to every screen"));
        sendButton_->setObjectName(QStringLiteral("sendNotice"));
        setButtonKind(sendButton_, ButtonKind::filled);
        connect(sendButton_, &QPushButton::clicked, this, [self] {
            if (self) spawn(self->sendNotice(), "live notice");
        });
        noticeRow->addWidget(sendButton_);
        noticeColumn->addLayout(noticeRow);
        noticesLine_ = new NoticesLine;
        noticeColumn->addWidget(noticesLine_);
        column->addWidget(new Panel(noticeInner, QMargins(18, 16, 18, 16)));

        watchSlot_ = new QVBoxLayout;
        watchSlot_->setContentsMargins(0, 0, 0, 0);
        column->addLayout(watchSlot_);
        filters_ = new QWidget;
        filtersSlot_ = new QVBoxLayout(filters_);
        filtersSlot_->setContentsMargins(0, 0, 0, 0);
        column->addWidget(filters_);
        candidates_ = new QWidget;
        candidatesSlot_ = new QVBoxLayout(candidates_);
        candidatesSlot_->setContentsMargins(0, 0, 0, 0);
        column->addWidget(candidates_);
        column->addStretch(1);

        auto* rightScroll = new QScrollArea;
        rightScroll->setObjectName(QStringLiteral("candidateColumn"));
        rightScroll->setWidgetResizable(true);
        rightScroll->setFrameShape(QFrame::NoFrame);
        rightScroll->setFocusPolicy(Qt::NoFocus);
        rightScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        rightScroll->setWidget(body);
        row->addWidget(rightScroll, 1);
        root_->addWidget(columns_);
    }
    drawExams();
    drawHeader();
    drawWatch();
    drawFilters();
    drawRows();
}

void LivePage::buildStates() {
    if (columns_) {
        // The page never goes back from exams to none but through an empty list.
        delete columns_;
        columns_ = nullptr;
        left_ = nullptr;
        noticeBox_ = nullptr;
        sendButton_ = nullptr;
        watchPanel_ = nullptr;
    }
    delete stateView_;
    QWidget* view = nullptr;
    if (exams_) {
        view = statePanel(new Icon(QStringLiteral("signal_disconnected"), 28, QColor::fromRgba(palette::muted)),
                          QStringLiteral("No exam of yours is open just now. When one opens, its candidates show "
                                         "here as they start."));
    } else if (message_) {
        view = statePanel(new Icon(QStringLiteral("cloud_off"), 28, QColor::fromRgba(palette::muted)), *message_);
    } else {
        view = statePanel(busyIndicator("busy"), QStringLiteral("Looking for exams under way…"));
    }
    stateView_ = view;
    root_->addWidget(view);
}

void LivePage::drawExams() {
    clear(examList_);
    const LiveExam* shown = shownExam();
    QPointer<LivePage> self(this);
    for (const LiveExam& exam : *exams_) {
        auto* inner = new QWidget;
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        TextStyle semi = Qb::text(QColor::fromRgba(palette::ink));
        semi.weight = 600;
        auto* title = new StyledLabel(exam.title, semi);
        title->setElide(Qt::ElideRight);
        column->addWidget(title);
        auto* line = new StyledLabel(examLine(exam), Qb::small());
        line->setObjectName(QStringLiteral("examLine"));
        line->setElide(Qt::ElideRight);
        column->addWidget(line);
        const QString uuid = exam.uuid;
        auto* box = new ChoiceBox(shown && shown->uuid == uuid, [self, uuid] {
            if (self) self->chooseExam(uuid);
        }, inner);
        box->setObjectName(QStringLiteral("exam-") + uuid);
        examList_->addWidget(box);
    }
    examList_->addStretch(1);
}

void LivePage::drawHeader() {
    const LiveExam* shown = shownExam();
    title_->setText(shown ? shown->title : QString());
    subtitle_->setText(shown ? shown->subject + QStringLiteral(" · ") + shown->audience : QString());
    clear(sourceSlot_);
    const SourceLook look = sourceLook(viaServer_, message_);
    auto* badge = new QWidget;
    badge->setObjectName(QStringLiteral("sourceBadge"));
    badge->setToolTip(look.tooltip);
    auto* row = new QHBoxLayout(badge);
    row->setContentsMargins(10, 4, 12, 4);
    row->setSpacing(6);
    const QColor ink = QColor::fromRgba(look.color);
    row->addWidget(new Icon(look.icon, 16, ink));
    auto* label = new StyledLabel(look.label, Qb::small(ink));
    label->setObjectName(QStringLiteral("sourceLabel"));
    row->addWidget(label);
    QColor fill = ink;
    fill.setAlpha(24);
    badge->setStyleSheet(QStringLiteral("QWidget#sourceBadge{background:%1;border-radius:14px;}").arg(fill.name(QColor::HexArgb)));
    badge->setAttribute(Qt::WA_StyledBackground);
    sourceSlot_->addWidget(badge);
    source_ = badge;
    static_cast<NoticesLine*>(noticesLine_)->setWhole(noticesLine(notices_));
    sendButton_->setEnabled(!sending_);
}

void LivePage::drawWatch() {
    if (!watch_) {
        if (watchPanel_) {
            delete watchPanel_->parentWidget(); // its Panel
            watchPanel_ = nullptr;
        }
        return;
    }
    if (watchPanel_ && watchPanel_->property("serial").toInt() != watch_->serial) {
        delete watchPanel_->parentWidget();
        watchPanel_ = nullptr;
    }
    if (!watchPanel_) {
        QPointer<LivePage> self(this);
        watchPanel_ = new LiveWatchPanel(
            watch_->name, watch_->camera, proctor_.pictures,
            [self] {
                if (self) spawn(self->keep(), "live keep");
            },
            [self] {
                if (self) spawn(self->stopWatch(), "live stop");
            });
        watchPanel_->setProperty("serial", watch_->serial);
        watchSlot_->addWidget(new Panel(watchPanel_, QMargins(18, 16, 18, 16)));
    }
    watchPanel_->draw(watch_->screen, watch_->cameraFrame, watchIsLive(watch_->lastFrameMs, nowMs()));
}

void LivePage::drawFilters() {
    clear(filtersSlot_);
    auto* chips = new QWidget;
    auto* row = new WrapLayout(8, 8, chips);
    const QList<LiveRow> none;
    const QList<LiveRow>& rows = rows_ ? *rows_ : none;
    QPointer<LivePage> self(this);
    for (const LiveFilter& f : liveFilters()) {
        auto* chip = new ChoiceChip(QStringLiteral("%1 · %2").arg(f.label).arg(filterCount(f.key, rows)));
        chip->setObjectName(QStringLiteral("filter-") + f.key);
        chip->setCheckable(true);
        chip->setChecked(filter_ == f.key);
        const QString key = f.key;
        connect(chip, &QAbstractButton::clicked, this, [self, key] {
            if (self) self->setFilter(key);
        });
        row->addWidget(chip);
    }
    filtersSlot_->addWidget(chips);
}

void LivePage::drawRows() {
    clear(candidatesSlot_);
    if (!rows_) {
        candidatesSlot_->addWidget(busyIndicator("rowsBusy"), 0, Qt::AlignHCenter);
        return;
    }
    QList<const LiveRow*> listed;
    for (const LiveRow& row : *rows_)
        if (inFilter(filter_, row)) listed.append(&row);
    if (listed.isEmpty()) {
        auto* nobody = new StyledLabel(QStringLiteral("Nobody here."), Qb::text());
        nobody->setObjectName(QStringLiteral("nobodyHere"));
        candidatesSlot_->addWidget(new Panel(nobody, QMargins(18, 16, 18, 16)));
        return;
    }
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("candidateList"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    QPointer<LivePage> self(this);
    const QString shownExamId = examId_.value_or(QString());
    bool first = true;
    for (const LiveRow* r : listed) {
        const LiveRow& row = *r;
        if (!first) column->addWidget(thinLine());
        first = false;
        const qint64 id = row.studentId();
        const bool watched = watch_ && watch_->studentId == id && watch_->examId == shownExamId;
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("candidate-%1").arg(id));
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(14);
        auto* who = new QVBoxLayout;
        who->setSpacing(2);
        TextStyle semi = Qb::text(QColor::fromRgba(palette::ink));
        semi.weight = 600;
        auto* name = new StyledLabel(row.name(), semi);
        name->setObjectName(QStringLiteral("candidateName"));
        name->setElide(Qt::ElideRight);
        who->addWidget(name);
        auto* ids = new StyledLabel(idLine(row), Qb::small());
        ids->setObjectName(QStringLiteral("candidateIds"));
        ids->setElide(Qt::ElideRight);
        who->addWidget(ids);
        auto* whoBox = new QWidget;
        whoBox->setLayout(who);
        // On a small laptop the names give the details room to stay short.
        whoBox->setFixedWidth(width() > 1000 ? 200 : 150);
        who->setContentsMargins(0, 0, 0, 0);
        h->addWidget(whoBox);
        h->addWidget(pill(liveStatusLook(row.status())), 0, Qt::AlignVCenter);
        auto* details = new QVBoxLayout;
        details->setSpacing(2);
        if (row.live()) {
            auto* progress = new StyledLabel(progressLine(row), Qb::small());
            progress->setObjectName(QStringLiteral("progressLine"));
            // A small laptop leaves the details little room: they wrap
            // rather than lose their ends.
            progress->setWordWrap(true);
            details->addWidget(progress);
            const ContactLine contact = contactLine(row, watched);
            auto* touch = new StyledLabel(
                contact.text, Qb::small(QColor::fromRgba(contact.connected ? palette::hint : 0xFFB54708)));
            touch->setObjectName(QStringLiteral("contactLine"));
            touch->setWordWrap(true);
            details->addWidget(touch);
        } else if (const std::optional<QString> score = scoreLine(row)) {
            auto* s = new StyledLabel(*score, Qb::small());
            s->setObjectName(QStringLiteral("scoreLine"));
            details->addWidget(s);
        }
        h->addLayout(details, 1);
        auto* more = new QToolButton;
        more->setObjectName(QStringLiteral("actions"));
        more->setToolTip(QStringLiteral("Actions"));
        more->setIcon(glyphIcon(QStringLiteral("more_vert"), QColor::fromRgba(palette::ink)));
        more->setAutoRaise(true);
        connect(more, &QToolButton::clicked, this, [self, id, more] {
            if (!self) return;
            if (QMenu* menu = self->openMenu(id)) menu->popup(more->mapToGlobal(QPoint(0, more->height())));
        });
        h->addWidget(more);
        column->addWidget(line);
    }
    candidatesSlot_->addWidget(new Panel(list, QMargins(18, 14, 18, 14)));
}

} // namespace qb
