#include "quillbrook_desktop/teacher/pages/teaching_pages/reports_page.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/ui/dialogs.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/teaching_pages/page_texts.h"
#include "quillbrook/teacher/record_time.h"
#include "quillbrook_desktop/data/date_texts.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/browser_link.h"
#include "quillbrook_desktop/teacher/views/online_views.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/link_opener.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr QRgb kTileFill = 0xFFF3E8FF;
constexpr QRgb kTileInk = 0xFF7C3AED;

// A field: its label above the control.
QWidget* field(const QString& caption, QWidget* control, const char* name) {
    auto* out = new QWidget;
    out->setObjectName(QString::fromLatin1(name));
    auto* column = new QVBoxLayout(out);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(pageLabel(caption, Qb::small(), "caption"));
    column->addWidget(control);
    return out;
}

QComboBox* comboBox(const char* name) {
    auto* box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(12);
    return box;
}

// A report's card: the document tile, the title, the second line and the
// open-elsewhere mark.
QWidget* reportCard(const Json& report) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    auto* tile = new QWidget;
    tile->setFixedSize(44, 44);
    tile->setAutoFillBackground(false);
    auto* tileLayout = new QVBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    auto* tilePanel = new Panel(new Icon(QStringLiteral("description"), 24, QColor::fromRgba(kTileInk)),
                                QMargins(10, 10, 10, 10), QColor::fromRgba(kTileFill), QColor::fromRgba(kTileFill), 12);
    tileLayout->addWidget(tilePanel);
    row->addWidget(tile);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* title = pageLabel(shownField(report, "title"), Qb::text(QColor::fromRgba(palette::ink)).withWeight(600), "title");
    title->setElide(Qt::ElideRight);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(title);
    QStringList second;
    if (report.is_object() && report.contains("subtitle")) second << shownField(report, "subtitle");
    const Json madeAt = report.is_object() ? report.value("made_at", Json()) : Json();
    second << TeacherReportsPage::made(madeAt.is_string() ? std::optional<QString>(shownValue(madeAt)) : std::nullopt);
    auto* under = pageLabel(second.join(QStringLiteral(" · ")), Qb::small(QColor::fromRgba(palette::hint)), "subtitle");
    under->setElide(Qt::ElideRight);
    under->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(under);
    row->addLayout(texts, 1);
    row->addWidget(new Icon(QStringLiteral("open_in_new"), 18, QColor::fromRgba(palette::hint)));
    return new Panel(content, QMargins(16, 14, 16, 14));
}

} // namespace

// ---- The dialog ------------------------------------------------------------

MakeReportDialog::MakeReportDialog(TeacherApp& app, std::shared_ptr<std::optional<QString>> link, QWidget* parent)
    : QDialog(parent), app_(&app), link_(std::move(link)) {
    setObjectName(QStringLiteral("makeReport"));
    setWindowTitle(QStringLiteral("Make a report"));
    setMinimumWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(14);
    column->addWidget(pageLabel(QStringLiteral("Make a report"), Qb::title(), "dialogTitle"));

    // What the report is on: a segmented choice, one always chosen.
    auto* segments = new QWidget;
    segments->setObjectName(QStringLiteral("kinds"));
    auto* segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    kinds_ = new QButtonGroup(this);
    kinds_->setExclusive(true);
    const std::pair<const char*, const char*> kinds[] = {
        {"class", "A class"}, {"student", "A student"}, {"assessment", "An assessment"}};
    for (const auto& [value, text] : kinds) {
        auto* button = new QPushButton(QString::fromUtf8(text));
        button->setObjectName(QStringLiteral("kind-") + QLatin1String(value));
        button->setCheckable(true);
        button->setChecked(about_ == QLatin1String(value));
        setButtonKind(button, ButtonKind::outlined);
        kinds_->addButton(button);
        segmentRow->addWidget(button, 1);
        const QString about = QString::fromLatin1(value);
        connect(button, &QPushButton::clicked, this, [this, about] { setAbout(about); });
    }
    column->addWidget(segments);

    classBox_ = comboBox("classBox");
    classBox_->setPlaceholderText(QStringLiteral("Choose a class"));
    connect(classBox_, &QComboBox::activated, this, [this](int i) {
        classId_ = classBox_->itemData(i).toLongLong();
        redraw();
    });
    classField_ = field(QStringLiteral("Class"), classBox_, "classField");
    column->addWidget(classField_);

    studentBox_ = new QLineEdit;
    studentBox_->setObjectName(QStringLiteral("studentBox"));
    studentBox_->setPlaceholderText(QStringLiteral("Type a name"));
    suggestionModel_ = new QStringListModel(this);
    completer_ = new QCompleter(suggestionModel_, this);
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer_->setWidget(studentBox_);
    connect(studentBox_, &QLineEdit::textEdited, this, [this](const QString& text) { typed(text); });
    connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) { suggestionChosen(index.row()); });
    studentField_ = field(QStringLiteral("Student"), studentBox_, "studentField");
    column->addWidget(studentField_);

    assessmentBox_ = comboBox("assessmentBox");
    assessmentBox_->setPlaceholderText(QStringLiteral("Choose an assessment"));
    assessmentBox_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(assessmentBox_, &QComboBox::activated, this, [this](int i) {
        assessment_ = assessmentBox_->itemData(i).toString();
        redraw();
    });
    assessmentField_ = field(QStringLiteral("Assessment"), assessmentBox_, "assessmentField");
    column->addWidget(assessmentField_);

    subjectBox_ = comboBox("subjectBox");
    connect(subjectBox_, &QComboBox::activated, this, [this](int i) {
        const QVariant id = subjectBox_->itemData(i);
        subjectId_ = id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt;
    });
    periodBox_ = comboBox("periodBox");
    const std::pair<const char*, const char*> periods[] = {{"This week", "week"},
                                                           {"Last week", "last_week"},
                                                           {"The last 30 days", "month"},
                                                           {"This session", "session"},
                                                           {"Everything", "all"}};
    for (const auto& [text, value] : periods) periodBox_->addItem(QString::fromUtf8(text), QString::fromLatin1(value));
    periodBox_->setCurrentIndex(periodBox_->findData(period_));
    connect(periodBox_, &QComboBox::activated, this, [this](int i) {
        const QString value = periodBox_->itemData(i).toString();
        period_ = value.isEmpty() ? QStringLiteral("month") : value;
    });
    spanFields_ = new QWidget;
    spanFields_->setObjectName(QStringLiteral("spanFields"));
    auto* spanRow = new QHBoxLayout(spanFields_);
    spanRow->setContentsMargins(0, 0, 0, 0);
    spanRow->setSpacing(12);
    spanRow->addWidget(field(QStringLiteral("Subject"), subjectBox_, "subjectField"), 1);
    spanRow->addWidget(field(QStringLiteral("Over"), periodBox_, "periodField"), 1);
    column->addWidget(spanFields_);

    errorLabel_ = pageLabel({}, Qb::small(QColor::fromRgba(0xFFD92D20)), "error", true);
    column->addWidget(errorLabel_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    cancel_->setObjectName(QStringLiteral("cancel"));
    setButtonKind(cancel_, ButtonKind::text);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    makeButton_ = new QPushButton(QStringLiteral("Make the report"));
    makeButton_->setObjectName(QStringLiteral("make"));
    setButtonKind(makeButton_, ButtonKind::filled);
    connect(makeButton_, &QPushButton::clicked, this, [this] { spawn(make(), "making a report"); });
    buttons->addWidget(cancel_);
    buttons->addWidget(makeButton_);
    column->addLayout(buttons);
    refill();
    // The choices follow the session: a sync may bring classes, subjects
    // and hand-ins while the dialog is open.
    connect(&app, &Notifier::changed, this, [this] { refill(); });
    redraw();
}

namespace {

// Puts the items in the box, keeping the chosen one while it is still
// offered; gives whether it is.
bool refillBox(QComboBox* box, const QList<std::pair<QString, QVariant>>& items, const QVariant& chosen) {
    box->clear();
    for (const auto& [text, data] : items) box->addItem(text, data);
    const int at = chosen.isValid() ? box->findData(chosen) : -1;
    box->setCurrentIndex(at);
    return at >= 0;
}

} // namespace

void MakeReportDialog::refill() {
    if (!app_) return;
    QList<std::pair<QString, QVariant>> classes;
    for (const RosterClass& klass : app_->roster().classes) classes.append({klass.name, klass.id});
    if (!refillBox(classBox_, classes, classId_ ? QVariant(*classId_) : QVariant())) classId_.reset();

    QList<std::pair<QString, QVariant>> assessments;
    for (const TAssessment& assessment : app_->assessments())
        if (assessment.sat > 0)
            assessments.append({assessment.title + QStringLiteral(" · ") + QString::number(assessment.sat)
                                    + QStringLiteral(" sat"),
                                assessment.uuid});
    if (!refillBox(assessmentBox_, assessments, assessment_ ? QVariant(*assessment_) : QVariant())) assessment_.reset();

    QList<std::pair<QString, QVariant>> subjects{{QStringLiteral("Every subject"), QVariant()}};
    for (const SchoolSubject& subject : app_->subjects()) subjects.append({subject.name, subject.id});
    if (!refillBox(subjectBox_, subjects, subjectId_ ? QVariant(*subjectId_) : QVariant())) {
        subjectId_.reset();
        subjectBox_->setCurrentIndex(0);
    }
    redraw();
}

QStringList MakeReportDialog::suggestionsFor(const QString& typed) {
    suggestionIds_.clear();
    QStringList out;
    if (!app_) return out;
    const QString wanted = typed.trimmed().toLower();
    for (const RosterStudent& student : app_->roster().students) {
        if (!student.name.toLower().contains(wanted)) continue;
        QString text = student.name;
        if (student.admissionNo && !student.admissionNo->isEmpty()) text += QStringLiteral(" · ") + *student.admissionNo;
        out << text;
        suggestionIds_ << student.id;
        if (out.size() == kMostSuggestions) break;
    }
    return out;
}

void MakeReportDialog::typed(const QString& text) {
    // The box no longer names the chosen student.
    studentId_.reset();
    suggestions_ = suggestionsFor(text);
    suggestionModel_->setStringList(suggestions_);
    if (!suggestions_.isEmpty()) completer_->complete();
    else completer_->popup()->hide();
    redraw();
}

void MakeReportDialog::suggestionChosen(int row) {
    if (row < 0 || row >= suggestionIds_.size()) return;
    studentBox_->setText(suggestions_[row]);
    studentId_ = suggestionIds_[row];
    redraw();
}

void MakeReportDialog::setAbout(const QString& about) {
    about_ = about;
    redraw();
}

bool MakeReportDialog::ready() const {
    if (about_ == QLatin1String("student")) return studentId_.has_value();
    if (about_ == QLatin1String("assessment")) return assessment_.has_value();
    return classId_.has_value();
}

Json MakeReportDialog::body() const {
    Json body{{"about", about_}};
    if (about_ == QLatin1String("assessment")) {
        body["assessment"] = assessment_.value_or(QString());
        return body;
    }
    if (about_ == QLatin1String("student")) body["student_id"] = studentId_.value_or(0);
    else body["class_id"] = classId_.value_or(0);
    if (subjectId_) body["subject_id"] = *subjectId_;
    body["period"] = period_;
    return body;
}

void MakeReportDialog::redraw() {
    for (QAbstractButton* button : kinds_->buttons()) {
        const bool chosen = button->objectName() == QStringLiteral("kind-") + about_;
        button->setChecked(chosen);
        // The chosen segment is filled, without a check mark.
        setButtonKind(button, chosen ? ButtonKind::filled : ButtonKind::outlined);
    }
    classField_->setVisible(about_ == QLatin1String("class"));
    studentField_->setVisible(about_ == QLatin1String("student"));
    assessmentField_->setVisible(about_ == QLatin1String("assessment"));
    spanFields_->setVisible(about_ != QLatin1String("assessment"));
    errorLabel_->setText(error_.value_or(QString()));
    errorLabel_->setVisible(error_.has_value());
    makeButton_->setText(busy_ ? QStringLiteral("Making it…") : QStringLiteral("Make the report"));
    makeButton_->setEnabled(!busy_ && ready());
    updateGeometry();
}

QSize MakeReportDialog::sizeHint() const { return QSize(kWidth, QDialog::sizeHint().height()); }

QSize MakeReportDialog::minimumSizeHint() const { return QSize(kWidth, QDialog::minimumSizeHint().height()); }

QCoro::Task<void> MakeReportDialog::make() {
    if (busy_ || !ready() || !app_) co_return;
    QPointer<MakeReportDialog> self(this);
    QPointer<TeacherApp> app = app_;
    busy_ = true;
    error_.reset();
    redraw();
    const Json request = body();
    std::optional<QString> failure;
    try {
        // Called before the co_await: GCC 12 destroys a lambda made in one twice.
        auto started = app->onServer<Json>([request](ApiClient& client) { return client.makeTeacherReport(request); });
        const Json reply = co_await std::move(started);
        if (self && self->isVisible()) {
            *self->link_ = shownField(reply, "link");
            self->accept();
            co_return;
        }
    } catch (...) {
        failure = serverError(std::current_exception());
    }
    if (!self || !self->isVisible()) co_return;
    error_ = failure;
    busy_ = false;
    redraw();
}

void MakeReportDialog::reject() {
    // Cancel, Escape and the close button end it at any time; a request
    // still running is dropped when it answers.
    link_->reset();
    QDialog::reject();
}

// ---- The page --------------------------------------------------------------

TeacherReportsPage::TeacherReportsPage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("TeacherReportsPage"));
    // The online service only: the exam server makes no reports.
    loader_ = fillWithServiceLoader(
        this, [](ApiClient& client) { return client.teacherReports(); },
        [this](QWidget* context, const Json& reply, std::function<void()> reload) {
            return build(context, reply, std::move(reload));
        });
}

QString TeacherReportsPage::made(const std::optional<QString>& time) {
    if (!time) return {};
    const std::optional<RecordTime> read = RecordTime::parse(*time);
    if (!read) return {};
    const QDate day = read->toUtc().toLocalTime().date();
    if (!day.isValid()) return {};
    return QStringLiteral("made ") + longDate(day);
}

void TeacherReportsPage::open(const QString& link, const QString& title) {
    if (LinkOpener::open(link) || !isVisible()) return;
    spawn(offerSaveInstead(this, TeacherScope::read(this),
                           {link, title, QStringLiteral("report"),
                            QStringLiteral("The report could not be opened in the browser.")}),
          "save a report");
}

QCoro::Task<void> TeacherReportsPage::makeReport() {
    QPointer<TeacherReportsPage> self(this);
    auto link = std::make_shared<std::optional<QString>>();
    auto* dialog = new MakeReportDialog(TeacherScope::read(this), link, window());
    const int code = co_await awaitDialog(dialog);
    if (code != QDialog::Accepted || !*link || !self || !self->isVisible()) co_return;
    self->loader_->reload();
    self->open(**link);
}

QWidget* TeacherReportsPage::build(QWidget*, const Json& reply, std::function<void()>) {
    auto* body = new PageBody({}, 14);
    body->setObjectName(QStringLiteral("reportsBody"));

    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("reportsHeader"));
    auto* head = new QHBoxLayout(header);
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(14);
    head->addWidget(pageLabel(QStringLiteral("Reports on a class, a student or an assessment: practice, school tests, topics "
                                             "to teach again, who may need support. Each opens to print or save as a PDF."),
                              Qb::text(), "intro", true),
                    1);
    auto* make = new QPushButton(glyphIcon(QStringLiteral("summarize"), Qt::white, 18), QStringLiteral("Make a report"));
    make->setObjectName(QStringLiteral("makeReport"));
    setButtonKind(make, ButtonKind::filled);
    QPointer<TeacherReportsPage> self(this);
    QObject::connect(make, &QPushButton::clicked, make, [self] {
        if (self) spawn(self->makeReport(), "make a report");
    });
    head->addWidget(make, 0, Qt::AlignVCenter);
    body->addChild(header);

    const Json reports = listField(reply, "reports");
    for (const Json& report : reports) {
        const QString link = shownField(report, "link");
        const QString title = shownField(report, "title");
        auto* card = new HoverLift(reportCard(report), [self, link, title] {
            if (self) self->open(link, title);
        });
        card->setObjectName(QStringLiteral("report"));
        body->addChild(card);
    }
    if (reports.empty()) {
        auto* panel = new Panel(pageLabel(QStringLiteral("No reports yet. Make one here, or ask Tessel: \"A report on my "
                                                         "class this month\"."),
                                          Qb::text(), "emptyText", true),
                                QMargins(18, 18, 18, 18));
        panel->setObjectName(QStringLiteral("noReports"));
        body->addChild(panel);
    }
    return body;
}

} // namespace qb
