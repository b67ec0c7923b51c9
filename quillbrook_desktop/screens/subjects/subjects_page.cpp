#include "quillbrook_desktop/screens/subjects/subjects_page.h"

#include "quillbrook_desktop/screens/subjects/subjects_parts.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/data/catalogue.h"
#include "quillbrook_desktop/screens/home/home_parts.h"
#include "quillbrook_desktop/screens/practice/result_parts.h"
#include "quillbrook_desktop/theme/focus_ring.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>

namespace qb {

using subjects::lineOf;

namespace {

constexpr QRgb kAmber = 0xFFFFB020;
constexpr QRgb kStrip = 0xFFF7F8FD;
constexpr QRgb kRowLine = 0xFFEEF0F8;
constexpr int kStandingWidth = 150;
constexpr int kShowWidth = 70;
constexpr QMargins kCellMargins{20, 0, 20, 0};

QSet<qint64> hiddenIn(const StudyApp& app) {
    return app.snapshot() ? app.snapshot()->hiddenSubjectIds() : QSet<qint64>();
}

// The four columns of the table: SUBJECT and PAST QUESTIONS share the free
// width 5 : 4, YOUR STANDING and SHOW are fixed.
QWidget* tableRow(QWidget* subject, QWidget* coverage, QWidget* standing, QWidget* show, QMargins margins) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(margins);
    layout->setSpacing(12);
    for (QWidget* shared : {subject, coverage}) {
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        shared->setSizePolicy(policy);
    }
    standing->setFixedWidth(kStandingWidth);
    show->setFixedWidth(kShowWidth);
    layout->addWidget(subject, 5);
    layout->addWidget(coverage, 4);
    layout->addWidget(standing);
    layout->addWidget(show);
    return row;
}

// The header strip: its own fill with the table's top corners rounded.
class HeaderStrip : public QWidget {
public:
    explicit HeaderStrip(QWidget* columns) {
        setObjectName(QStringLiteral("tableHeader"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 12, 0, 12);
        layout->addWidget(columns);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inside the panel's 1 px border.
        p.fillPath(topRounded(QRectF(rect()), 19), QColor::fromRgba(kStrip));
    }
};

class RowLine : public QWidget {
public:
    RowLine() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgba(kRowLine)); }
};

QWidget* columnLabel(const QString& text, Qt::Alignment align = Qt::AlignLeft) {
    auto* label = static_cast<StyledLabel*>(styledText(text, Qb::label()));
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

} // namespace

bool alwaysShown(const SubjectInfo& subject) {
    return subject.code == QLatin1String("english") || subject.code == QLatin1String("mathematics");
}

QString coverageText(const QList<PaperInfo>& papers) {
    struct Span {
        QString body;
        int oldest;
        int newest;
    };
    QList<Span> spans;
    for (const PaperInfo& paper : papers) {
        auto found = std::find_if(spans.begin(), spans.end(), [&](const Span& s) { return s.body == paper.examBody; });
        if (found == spans.end()) {
            spans.append({paper.examBody, paper.year, paper.year});
        } else {
            found->oldest = std::min(found->oldest, paper.year);
            found->newest = std::max(found->newest, paper.year);
        }
    }
    QStringList entries;
    for (const Span& s : spans) {
        const QString years = s.oldest == s.newest ? QString::number(s.oldest)
                                                   : QStringLiteral("%1–%2").arg(s.oldest).arg(s.newest);
        entries.append(s.body.isEmpty() ? years : s.body + u' ' + years);
    }
    return entries.join(QStringLiteral(" · "));
}

QString subjectStatus(const SubjectInfo& subject, const QSet<qint64>& hidden) {
    if (alwaysShown(subject)) return QStringLiteral("Always shown");
    return hidden.contains(subject.subjectId) ? QStringLiteral("Hidden from your screens") : QStringLiteral("Shown");
}

// ---- ShowSwitch ----

ShowSwitch::ShowSwitch(bool on, QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Checkable so that assistive tools read its state; nextCheckState keeps it.
    setCheckable(true);
    setChecked(on);
}

void ShowSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF size = sizeHint();
    const QRectF track(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    QColor fill = QColor::fromRgba(isOn() ? palette::primary : 0xFFC5CBE3);
    if (!isEnabled()) fill.setAlphaF(0.45);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const double d = track.height() - 6;
    const double x = isOn() ? track.right() - 3 - d : track.left() + 3;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 3, d, d));
    paintFocusRingIfFocused(p, this, track, track.height() / 2);
}

// ---- SubjectsPage ----

SubjectsPage::SubjectsPage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("subjectsPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    markNeedsRebuild();
}

SubjectsPage::~SubjectsPage() = default;

void SubjectsPage::say(const QString& text) { showMessageToast(text, this); }

QCoro::Task<void> SubjectsPage::toggle(SubjectInfo subject, bool show) {
    StudyApp& app = AppScope::read(this);
    QSet<qint64> hidden = hiddenIn(app);
    if (show) hidden.remove(subject.subjectId);
    else hidden.insert(subject.subjectId);
    busy_ = true;
    markNeedsRebuild();
    QPointer<SubjectsPage> self(this);
    std::exception_ptr other;
    try {
        co_await app.setHiddenSubjects(hidden);
    } catch (const OfflineException&) {
        if (self) say(QStringLiteral("This needs the internet: hiding a subject is kept on your account."));
    } catch (const ApiException& e) {
        if (self) say(e.message());
    } catch (...) {
        other = std::current_exception();
    }
    if (self) {
        busy_ = false;
        markNeedsRebuild();
    }
    // Anything else goes on to the guard that started the change.
    if (other) std::rethrow_exception(other);
}

void SubjectsPage::rebuild() {
    StudyApp& app = AppScope::of(this);
    const QList<SubjectInfo> subjects = app.bank() ? app.bank()->subjects() : QList<SubjectInfo>();
    const QSet<qint64> hidden = hiddenIn(app);
    AppCatalogueSource source(app);

    delete content_;

    // The explanation and the count.
    auto* tile = new IconTile(QStringLiteral("layers"), QColor::fromRgba(kAmber), 56, 18, 30);
    QWidget* sentence = namedText(QStringLiteral("Hide the ones you do not take. Hiding is only for your screens, "
                                                 "and you can show them again any time."),
                                  Qb::text(Qt::white).withWeight(500), QStringLiteral("subjectsSentence"), true);
    auto* intro = lineOf(false, {tile, sentence}, 18);
    static_cast<QBoxLayout*>(intro->layout())->setStretch(1, 1);
    static_cast<QBoxLayout*>(intro->layout())->setAlignment(tile, Qt::AlignVCenter);
    auto* night = new NightPanel(intro, QMargins(24, 22, 24, 22), QColor::fromRgba(kAmber));
    night->setObjectName(QStringLiteral("subjectsIntro"));
    auto* countPanel = new Panel(lineOf(true,
                                     {namedText(QStringLiteral("On this computer"), Qb::small()),
                                      namedText(QStringLiteral("%1 subjects").arg(subjects.size()), Qb::big(28),
                                                QStringLiteral("subjectCount")),
                                      namedText(QStringLiteral("downloaded and encrypted"), Qb::small())},
                                     4),
                                 QMargins(22, 18, 22, 18));
    countPanel->setObjectName(QStringLiteral("subjectCountPanel"));
    countPanel->setFixedWidth(280);
    auto* top = lineOf(false, {night, countPanel}, 16);
    static_cast<QBoxLayout*>(top->layout())->setStretch(0, 1);

    // The table.
    auto* table = new QWidget;
    table->setObjectName(QStringLiteral("subjectsTable"));
    auto* lines = new QVBoxLayout(table);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    lines->addWidget(new HeaderStrip(tableRow(columnLabel(QStringLiteral("SUBJECT")),
                                              columnLabel(QStringLiteral("PAST QUESTIONS")),
                                              columnLabel(QStringLiteral("YOUR STANDING")),
                                              columnLabel(QStringLiteral("SHOW"), Qt::AlignRight), kCellMargins)));
    for (const SubjectInfo& subject : subjects) {
        const bool isHidden = hidden.contains(subject.subjectId);
        const Standing standing = Catalogue::shared().standing(source, subject);

        auto* name = static_cast<StyledLabel*>(styledText(subject.name, Qb::text(QColor::fromRgba(palette::ink)).withWeight(600)));
        name->setObjectName(QStringLiteral("subjectName"));
        name->setElide(Qt::ElideRight);
        auto* names = lineOf(true, {name, namedText(subjectStatus(subject, hidden), Qb::small(), QStringLiteral("subjectStatus"))}, 2);
        auto* subjectCell = lineOf(false, {new SubjectBadge(subject.code, 38), names}, 12);
        static_cast<QBoxLayout*>(subjectCell->layout())->setStretch(1, 1);

        auto* coverage = static_cast<StyledLabel*>(
            styledText(coverageText(Catalogue::shared().papers(source, subject)), Qb::text(), true));
        coverage->setObjectName(QStringLiteral("coverage"));

        auto* pill = standing.accuracy ? new AcePill(standing.state, standing.accuracy)
                                       : new AcePill(std::nullopt, std::nullopt, QStringLiteral("Not started"));
        pill->setObjectName(QStringLiteral("standing"));
        auto* standingCell = lineOf(false, {pill}, 0);
        static_cast<QBoxLayout*>(standingCell->layout())->addStretch(1);

        auto* toggleSwitch = new ShowSwitch(!isHidden);
        toggleSwitch->setObjectName(QStringLiteral("show"));
        toggleSwitch->setAccessibleName(QStringLiteral("Show ") + subject.name);
        toggleSwitch->setEnabled(!alwaysShown(subject) && !busy_);
        connect(toggleSwitch, &QAbstractButton::clicked, this,
                guard([this, subject, on = !isHidden](auto&&...) {
                    if (busy_ || alwaysShown(subject)) return;
                    spawn(toggle(subject, !on), "hide a subject");
                }, "subject switch"));
        auto* showCell = lineOf(false, {toggleSwitch}, 0);
        static_cast<QBoxLayout*>(showCell->layout())->insertStretch(0, 1);

        QWidget* row = tableRow(subjectCell, coverage, standingCell, showCell, QMargins(20, 14, 20, 14));
        row->setObjectName(QStringLiteral("subject:%1").arg(subject.subjectId));
        row->setProperty("hiddenRow", isHidden);
        if (isHidden) {
            auto* fade = new QGraphicsOpacityEffect(row);
            fade->setOpacity(0.6);
            row->setGraphicsEffect(fade);
        }
        lines->addWidget(new RowLine);
        lines->addWidget(row);
    }
    auto* tablePanel = new Panel(table, QMargins(0, 0, 0, 0));
    tablePanel->setObjectName(QStringLiteral("subjectsTablePanel"));

    auto* body = new PageBody({top, tablePanel}, 18);
    body->setObjectName(QStringLiteral("subjectsBody"));
    content_ = body;
    layout()->addWidget(content_);
}

} // namespace qb
