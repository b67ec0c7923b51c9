#include "quillbrook_desktop/teacher/pages/materials/material_editor_page.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/core/qb_exception.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/authoring/ask_dialog.h"
#include "quillbrook_desktop/teacher/pages/authoring/editor_frame.h"
#include "quillbrook_desktop/teacher/pages/materials/material_rules.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/pickers.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/file_chooser.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/qbm_style.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr QRgb kErrorRed = 0xFFD92D20;
constexpr QRgb kInfoFill = 0xFFEFF4FF;
constexpr QRgb kInfoBorder = 0xFFC7D7FE;
constexpr QRgb kInfoInk = 0xFF1849A9;
constexpr QRgb kPreviewFill = 0xFFF8FAFC;
constexpr QRgb kGrey = 0xFF98A2B3;

QWidget* section(QVBoxLayout*& column, const QString& title = QString(), const QString& line = QString()) {
    auto* inner = new QWidget;
    column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (!title.isEmpty()) column->addWidget(new StyledLabel(title, Qb::title()));
    if (!line.isEmpty()) {
        auto* words = new StyledLabel(line, Qb::small());
        words->setWordWrap(true);
        column->addWidget(words);
    }
    return new Panel(inner, QMargins(18, 16, 18, 16));
}

QVBoxLayout* captioned(const QString& caption, QWidget* control) {
    auto* box = new QVBoxLayout;
    box->setSpacing(4);
    box->addWidget(new StyledLabel(caption, Qb::small()));
    box->addWidget(control);
    return box;
}

QPlainTextEdit* textBox(const char* name, const QString& hint, const QString& text, int minLines, int maxLines) {
    auto* box = new QPlainTextEdit(text);
    box->setObjectName(QString::fromLatin1(name));
    box->setPlaceholderText(hint);
    const int line = box->fontMetrics().lineSpacing();
    box->setMinimumHeight(minLines * line + 30);
    box->setMaximumHeight(maxLines * line + 30);
    return box;
}

} // namespace

MaterialEditorPage::MaterialEditorPage(const TMaterial& material, bool isNew, QWidget* parent)
    : View(parent), m_(TMaterial::fromJson(material.toJson())), isNew_(isNew), openedLink_(material.link),
      rights_(material.rights) {
    setObjectName(QStringLiteral("materialEditor"));
    m_.dirty = material.dirty;
    const EditorFrame frame = editorFrame(this);
    QWidget* bar = frame.barRow->parentWidget();
    // Leaving by the arrow drops every change of this visit, once the
    // teacher says so.
    connect(frame.back, &QPushButton::clicked, this, [this] { spawn(leave(), "material editor leave"); });
    barTitle_ = new StyledLabel(QString(), Qb::h2(), bar);
    barTitle_->setObjectName(QStringLiteral("editorTitle"));
    barTitle_->setElide(Qt::ElideRight);
    frame.barRow->addWidget(barTitle_, 1);
    delete_ = new QPushButton(glyphIcon(QStringLiteral("delete"), QColor::fromRgba(kErrorRed), 18), QStringLiteral("Delete"), bar);
    delete_->setObjectName(QStringLiteral("deleteButton"));
    setButtonKind(delete_, ButtonKind::text);
    connect(delete_, &QPushButton::clicked, this, [this] { spawn(askDelete(), "deleting a material"); });
    frame.barRow->addWidget(delete_);

    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("materialForm"));
    form->setMaximumWidth(980);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(14);
    const auto refresh = [this] { markNeedsRebuild(); };

    auto* readOnlyText = new StyledLabel(QStringLiteral("Another teacher shared this. You can read it; only they or a "
                                                        "school admin can change it."),
                                         Qb::text(QColor::fromRgba(kInfoInk)));
    readOnlyText->setWordWrap(true);
    readOnly_ = new Panel(readOnlyText, QMargins(16, 12, 16, 12), QColor::fromRgba(kInfoFill), QColor::fromRgba(kInfoBorder), 14);
    readOnly_->setObjectName(QStringLiteral("readOnlyPanel"));
    column->addWidget(readOnly_);

    // What it is.
    QVBoxLayout* p = nullptr;
    column->addWidget(section(p));
    title_ = new QLineEdit(m_.title);
    title_->setObjectName(QStringLiteral("titleBox"));
    p->addLayout(captioned(QStringLiteral("Title"), title_));
    auto* choices = new QWidget;
    auto* wrap = new WrapLayout(12, 10, choices);
    auto* kinds = new QWidget(choices);
    auto* kindRow = new QHBoxLayout(kinds);
    kindRow->setContentsMargins(0, 0, 0, 0);
    kindRow->setSpacing(0);
    for (const auto& [value, label] : {std::pair{QStringLiteral("note"), QStringLiteral("Note")},
                                       std::pair{QStringLiteral("book"), QStringLiteral("Book")}}) {
        auto* button = new QPushButton(label, kinds);
        button->setObjectName(QStringLiteral("kind-") + value);
        button->setCheckable(true);
        const QString kind = value;
        connect(button, &QPushButton::clicked, this, [this, kind] { setKind(kind); });
        kinds_.insert(value, button);
        kindRow->addWidget(button);
    }
    wrap->addWidget(kinds);
    const auto combo = [choices, wrap](const char* name, const QString& caption, int width) {
        auto* box = new QComboBox;
        box->setObjectName(QString::fromLatin1(name));
        box->setFixedWidth(width);
        auto* holder = new QWidget(choices);
        auto* layout = captioned(caption, box);
        layout->setContentsMargins(0, 0, 0, 0);
        holder->setLayout(layout);
        wrap->addWidget(holder);
        return box;
    };
    subject_ = combo("subjectBox", QStringLiteral("Subject"), 240);
    connect(subject_, &QComboBox::activated, this, [this](int i) {
        const QVariant id = subject_->itemData(i);
        m_.subjectId = id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt;
        markNeedsRebuild();
    });
    term_ = combo("termBox", QStringLiteral("Term"), 170);
    const QStringList terms{QStringLiteral("First term"), QStringLiteral("Second term"), QStringLiteral("Third term")};
    for (int t = 0; t < 3; ++t) term_->addItem(terms[t], t + 1);
    connect(term_, &QComboBox::activated, this, [this](int i) {
        m_.term = term_->itemData(i).toLongLong();
        markNeedsRebuild();
    });
    session_ = combo("sessionBox", QStringLiteral("Session"), 170);
    connect(session_, &QComboBox::activated, this, [this](int i) {
        m_.seasonId = session_->itemData(i).toLongLong();
        markNeedsRebuild();
    });
    p->addWidget(choices);
    description_ = textBox("descriptionBox", QStringLiteral("What it covers, which chapters to read"),
                           m_.description.value_or(QString()), 2, 2);
    p->addLayout(captioned(QStringLiteral("About it (optional)"), description_));

    // Who gets it.
    column->addWidget(section(p, QStringLiteral("Who gets it"),
                              QStringLiteral("Tick one or more classes, and add students by name.")));
    classChips_ = new QWidget;
    classChips_->setObjectName(QStringLiteral("classChips"));
    new WrapLayout(8, 8, classChips_);
    p->addWidget(classChips_);
    noClasses_ = new StyledLabel(QStringLiteral("Your school's classes come with the first sync."), Qb::small());
    noClasses_->setObjectName(QStringLiteral("noClasses"));
    p->addWidget(noClasses_);
    auto* studentRow = new QHBoxLayout;
    students_ = new QPushButton(glyphIcon(QStringLiteral("person_add"), QColor::fromRgba(palette::primary), 18),
                                QStringLiteral("Students by name"));
    students_->setObjectName(QStringLiteral("studentsButton"));
    setButtonKind(students_, ButtonKind::outlined);
    connect(students_, &QPushButton::clicked, this, [this] { spawn(pickStudents(), "choosing students"); });
    studentRow->addWidget(students_, 0, Qt::AlignTop);
    studentNames_ = new StyledLabel(QString(), Qb::small());
    studentNames_->setObjectName(QStringLiteral("studentNames"));
    studentNames_->setWordWrap(true);
    studentNames_->setMaximumHeight(2 * studentNames_->fontMetrics().lineSpacing() + 4);
    studentRow->addWidget(studentNames_, 1);
    p->addLayout(studentRow);

    // A file, or a link.
    column->addWidget(section(p, QStringLiteral("A file, or a link"),
                              QStringLiteral("Upload a PDF, Word, PowerPoint, Excel, an e-book (EPUB), text or a picture, "
                                             "up to 50 MB; or give the address of a free, legal copy on another site, and "
                                             "nothing is uploaded. Students download it when they choose.")));
    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(10);
    fileIcon_ = new Icon(QStringLiteral("draft"), 22, QColor::fromRgba(kGrey));
    fileRow->addWidget(fileIcon_);
    fileText_ = new StyledLabel(QString(), Qb::text());
    fileText_->setObjectName(QStringLiteral("fileText"));
    fileText_->setElide(Qt::ElideMiddle);
    fileRow->addWidget(fileText_, 1);
    fileButton_ = new QPushButton(glyphIcon(QStringLiteral("attach_file"), QColor::fromRgba(palette::primary), 18), QString());
    fileButton_->setObjectName(QStringLiteral("fileButton"));
    setButtonKind(fileButton_, ButtonKind::outlined);
    connect(fileButton_, &QPushButton::clicked, this, [this] { spawn(pickFile(), "choosing a file"); });
    fileRow->addWidget(fileButton_);
    p->addLayout(fileRow);
    link_ = new QLineEdit(m_.link.value_or(QString()));
    link_->setObjectName(QStringLiteral("linkBox"));
    link_->setPlaceholderText(QStringLiteral("https://\u2026 (e.g. an openly licensed book)"));
    link_->addAction(glyphIcon(QStringLiteral("link"), QColor::fromRgba(palette::muted), 18), QLineEdit::LeadingPosition);
    connect(link_, &QLineEdit::textChanged, this, refresh);
    p->addLayout(captioned(QStringLiteral("Or the link to a free copy (optional)"), link_));
    rightsSection_ = new QWidget;
    rightsSection_->setObjectName(QStringLiteral("rightsSection"));
    auto* rightsColumn = new QVBoxLayout(rightsSection_);
    rightsColumn->setContentsMargins(0, 6, 0, 0);
    rightsColumn->setSpacing(6);
    rightsColumn->addWidget(new StyledLabel(QStringLiteral("Whose is it?"), Qb::title()));
    auto* rightsLine = new StyledLabel(QStringLiteral("Needed to share a file or a link. Sharing a commercial textbook "
                                                      "without the publisher's permission is not allowed."),
                                       Qb::small());
    rightsLine->setWordWrap(true);
    rightsColumn->addWidget(rightsLine);
    for (const MaterialRight& right : materialRights()) {
        auto* radio = new QRadioButton(right.label);
        radio->setObjectName(QStringLiteral("rights-") + right.key);
        radio->setAutoExclusive(false);
        const QString key = right.key;
        connect(radio, &QRadioButton::clicked, this, [this, key] { setRights(key); });
        rightsButtons_.insert(right.key, radio);
        rightsColumn->addWidget(radio);
    }
    p->addWidget(rightsSection_);

    // The body.
    column->addWidget(section(p));
    bodyHeading_ = new StyledLabel(QString(), Qb::title());
    bodyHeading_->setObjectName(QStringLiteral("bodyHeading"));
    p->addWidget(bodyHeading_);
    auto* equations = new StyledLabel(QStringLiteral("Equations work as on the website: $\\frac{m}{M}$, $x^{2}$, $\\ce{H2SO4}$."),
                                      Qb::small());
    equations->setTextFormat(Qt::PlainText);
    p->addWidget(equations);
    body_ = textBox("bodyBox", QStringLiteral("Write the note here"), m_.body.value_or(QString()), 8, 22);
    connect(body_, &QPlainTextEdit::textChanged, this, refresh);
    p->addWidget(body_);
    preview_ = new QWidget;
    preview_->setObjectName(QStringLiteral("preview"));
    auto* previewColumn = new QVBoxLayout(preview_);
    previewColumn->setContentsMargins(0, 6, 0, 0);
    previewColumn->setSpacing(6);
    auto* previewLabel = new StyledLabel(QStringLiteral("HOW STUDENTS SEE IT"), Qb::label());
    previewLabel->setObjectName(QStringLiteral("previewLabel"));
    previewColumn->addWidget(previewLabel);
    previewView_ = new QbmView;
    previewView_->setObjectName(QStringLiteral("previewView"));
    previewView_->setBaseStyle(qbmStyle(Qb::text()));
    previewView_->setAlignment(Qt::AlignLeft);
    previewColumn->addWidget(new Panel(previewView_, QMargins(14, 12, 14, 12), QColor::fromRgba(kPreviewFill),
                                       QColor::fromRgba(palette::cardBorder), 12));
    p->addWidget(preview_);

    column->addStretch(1);

    // The actions stay in a bar under the form, as in the other editors,
    // whatever part of the form is in view.
    auto* barColumn = new QVBoxLayout;
    barColumn->setSpacing(6);
    errorLine_ = new StyledLabel(QString(), Qb::text(QColor::fromRgba(kErrorRed)));
    errorLine_->setObjectName(QStringLiteral("errorLine"));
    errorLine_->setWordWrap(true);
    barColumn->addWidget(errorLine_);

    saveRow_ = new QWidget;
    saveRow_->setObjectName(QStringLiteral("saveRow"));
    auto* saveLayout = new QHBoxLayout(saveRow_);
    saveLayout->setContentsMargins(0, 0, 0, 0);
    saveLayout->setSpacing(10);
    auto* publish = new QPushButton(glyphIcon(QStringLiteral("check"), Qt::white, 18), QStringLiteral("Save and publish"));
    publish->setObjectName(QStringLiteral("publishButton"));
    setButtonKind(publish, ButtonKind::filled);
    connect(publish, &QPushButton::clicked, this, [this] { save(true); });
    auto* draft = new QPushButton(QStringLiteral("Save as a draft"));
    draft->setObjectName(QStringLiteral("draftButton"));
    setButtonKind(draft, ButtonKind::outlined);
    connect(draft, &QPushButton::clicked, this, [this] { save(false); });
    saveLayout->addWidget(publish);
    saveLayout->addWidget(draft);
    auto* savedLine = new StyledLabel(QStringLiteral("Saved on this computer; it goes up at the next sync."), Qb::small());
    savedLine->setWordWrap(true);
    saveLayout->addWidget(savedLine, 1);
    barColumn->addWidget(saveRow_);

    auto* centre = new QWidget;
    auto* centreRow = new QHBoxLayout(centre);
    centreRow->setContentsMargins(0, 0, 0, 0);
    centreRow->addStretch(1);
    centreRow->addWidget(form, 100);
    centreRow->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("materialScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(centre);
    scroll_ = scroll;
    frame.column->addWidget(scroll, 1);
    actionsBar_ = editorActionsBar(this, frame.column, barColumn);
    markNeedsRebuild();
}

TeacherApp& MaterialEditorPage::app() { return TeacherScope::read(this); }

bool MaterialEditorPage::mayChange() { return app().canChange(m_.createdBy); }

void MaterialEditorPage::setKind(const QString& kind) {
    m_.kind = kind;
    markNeedsRebuild();
}

void MaterialEditorPage::setRights(const QString& key) {
    rights_ = key;
    markNeedsRebuild();
}

void MaterialEditorPage::toggleClass(qint64 classId, bool on) {
    m_.classIds.removeAll(classId);
    if (on) m_.classIds.append(classId);
    markNeedsRebuild();
}

void MaterialEditorPage::showError(std::optional<QString> error) {
    error_ = std::move(error);
    markNeedsRebuild();
}

bool MaterialEditorPage::save(bool publish) {
    if (!mayChange()) return false;
    const MaterialSave input{title_->text(), description_->toPlainText(), body_->toPlainText(), link_->text(),
                             chosen_,        rights_,                     openedLink_,          publish};
    MaterialField field = MaterialField::title;
    if (std::optional<QString> problem = applyMaterialSave(m_, input, &field)) {
        showError(std::move(problem));
        // The words are in the bar under the form; what they ask for may be
        // far above, out of sight ("Whose is it?" under the file).
        switch (field) {
        case MaterialField::title: reveal(title_); break;
        case MaterialField::audience: reveal(classChips_->isVisibleTo(this) ? classChips_ : noClasses_); break;
        case MaterialField::link: reveal(link_); break;
        case MaterialField::rights: reveal(rightsSection_); break;
        case MaterialField::content: reveal(body_); break;
        }
        return false;
    }
    try {
        app().saveMaterial(m_, chosen_, chosen_ ? rights_ : std::nullopt);
    } catch (const QbException& failure) {
        // The chosen file went away: everything typed stays for another try.
        showError(failure.message());
        return false;
    }
    closePage();
    return true;
}

void MaterialEditorPage::reveal(QWidget* field) {
    // Once the error line has taken its room under the form and the
    // redraw has placed what it shows.
    QPointer<QWidget> target(field);
    QMetaObject::invokeMethod(
        this,
        [this, target] {
            if (!target || !target->isVisibleTo(this)) return;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            scroll_->ensureWidgetVisible(target, 0, 24);
        },
        Qt::QueuedConnection);
}

QCoro::Task<void> MaterialEditorPage::pickFile() {
    QPointer<MaterialEditorPage> self(this);
    // The choice is made before the co_await: GCC 12 cannot keep a braced
    // list's backing array in a coroutine's frame.
    FileChoice choice{.title = QStringLiteral("Choose a file"), .nameFilters = {materialFileFilter()}};
    const std::optional<QString> path = co_await FileChooser::choose(this, std::move(choice));
    if (!self || !self->isOpen() || !path) co_return;
    const QFileInfo info(*path);
    if (!info.isFile()) {
        self->showError(QStringLiteral("That file could not be read. Choose it again."));
        co_return;
    }
    if (std::optional<QString> refusal = materialFileRefusal(*path, info.size())) {
        self->showError(std::move(refusal)); // an earlier choice stays chosen
        co_return;
    }
    self->chosen_ = *path;
    self->showError(std::nullopt);
}

QCoro::Task<void> MaterialEditorPage::pickStudents() {
    QPointer<MaterialEditorPage> self(this);
    auto* picker = new StudentPicker(app().roster(), m_.studentIds, this);
    const std::optional<QList<qint64>> picked = co_await picker->ask();
    if (!self || !self->isOpen() || !picked) co_return;
    self->m_.studentIds = *picked;
    self->markNeedsRebuild();
}

QCoro::Task<void> MaterialEditorPage::askDelete() {
    QPointer<MaterialEditorPage> self(this);
    const std::optional<bool> yes = co_await askDialog(this, QStringLiteral("Delete this?"),
                                                       QStringLiteral("Students will no longer see it, after their next sync."),
                                                       QStringLiteral("Keep it"), QStringLiteral("Delete"));
    if (!self || !self->isOpen() || !yes.value_or(false)) co_return;
    self->app().deleteMaterial(self->m_);
    self->closePage();
}

bool MaterialEditorPage::isOpen() const {
    // The top page of its stack: an answer that comes after it closed changes nothing.
    PageStack* stack = PageStack::of(const_cast<MaterialEditorPage*>(this));
    return stack && stack->top() == this;
}

void MaterialEditorPage::closePage() {
    if (isOpen()) PageStack::of(this)->pop();
}

Json MaterialEditorPage::leaveState() const {
    Json state = m_.toJson();
    state["boxes"] = Json::array({title_->text(), description_->toPlainText(), body_->toPlainText(), link_->text()});
    state["chosen"] = chosen_.value_or(QString());
    state["rights"] = rights_.value_or(QString());
    return state;
}

QCoro::Task<void> MaterialEditorPage::leave() {
    // Only what differs from what is stored asks: an edit undone does not.
    QPointer<MaterialEditorPage> self(this);
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto started = leaveEditor(this, mayChange() && leaveState() != opened_, [self] {
        if (self) self->closePage();
    });
    co_await std::move(started);
}

void MaterialEditorPage::rebuild() {
    TeacherApp& teacher = TeacherScope::of(this);
    if (opened_.is_null()) opened_ = leaveState();
    const bool editable = mayChange();
    const bool book = m_.kind == QLatin1String("book");

    barTitle_->setText(!editable ? m_.title
                       : isNew_  ? (book ? QStringLiteral("Share a book") : QStringLiteral("Write a note"))
                                 : (book ? QStringLiteral("Edit book") : QStringLiteral("Edit note")));
    delete_->setVisible(editable && !isNew_);
    readOnly_->setVisible(!editable);

    title_->setPlaceholderText(book ? QStringLiteral("e.g. New School Chemistry for SS2")
                                    : QStringLiteral("e.g. The mole concept: summary notes"));
    for (auto it = kinds_.constBegin(); it != kinds_.constEnd(); ++it) {
        it.value()->setChecked(it.key() == m_.kind);
        setButtonKind(it.value(), it.key() == m_.kind ? ButtonKind::filled : ButtonKind::outlined);
    }

    // The boxes show only values they know; an unknown one stays in the copy.
    subject_->clear();
    subject_->addItem(QStringLiteral("Any subject"), QVariant());
    const QFontMetrics metrics = subject_->fontMetrics();
    for (const SchoolSubject& s : teacher.subjects())
        subject_->addItem(metrics.elidedText(s.name, Qt::ElideRight, 200), s.id);
    const int subjectAt = m_.subjectId ? subject_->findData(*m_.subjectId) : 0;
    subject_->setCurrentIndex(subjectAt < 0 ? 0 : subjectAt);
    term_->setCurrentIndex(m_.term ? term_->findData(*m_.term) : -1);
    session_->clear();
    for (const SchoolSeason& season : teacher.seasons()) session_->addItem(season.name, season.id);
    session_->setCurrentIndex(m_.seasonId ? session_->findData(*m_.seasonId) : -1);

    const Roster roster = teacher.roster();
    auto* chipLayout = classChips_->layout();
    while (QLayoutItem* item = chipLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const RosterClass& klass : roster.classes) {
        auto* chip = new ChoiceChip(klass.name + QStringLiteral(" \u00B7 ") + QString::number(roster.inClass(klass.id).size()),
                                    classChips_);
        chip->setObjectName(QStringLiteral("class-") + QString::number(klass.id));
        chip->setCheckable(true);
        chip->setChecked(m_.classIds.contains(klass.id));
        chip->setEnabled(editable);
        const qint64 id = klass.id;
        connect(chip, &ChoiceChip::clicked, this, [this, id](bool on) { toggleClass(id, on); });
        chipLayout->addWidget(chip);
    }
    classChips_->setVisible(!roster.classes.isEmpty());
    noClasses_->setVisible(roster.classes.isEmpty());
    QStringList names;
    for (qint64 id : m_.studentIds)
        if (const std::optional<RosterStudent> student = roster.student(id)) names << student->name;
    studentNames_->setText(names.join(QStringLiteral(", ")));

    const bool hasFile = chosen_ || m_.fileName;
    fileIcon_->setColor(QColor::fromRgba(hasFile ? palette::primary : kGrey));
    fileText_->setText(chosen_     ? QFileInfo(*chosen_).fileName() + QStringLiteral(" \u00B7 goes up at the next sync")
                       : m_.fileName ? *m_.fileName + QStringLiteral(" \u00B7 ") + m_.fileLabel().value_or(QString())
                                     : QStringLiteral("No file"));
    fileButton_->setText(hasFile ? QStringLiteral("Choose another") : QStringLiteral("Choose a file"));
    fileButton_->setVisible(editable);
    rightsSection_->setVisible(editable && (hasFile || !link_->text().trimmed().isEmpty()));
    for (auto it = rightsButtons_.constBegin(); it != rightsButtons_.constEnd(); ++it)
        it.value()->setChecked(rights_ == it.key());

    bodyHeading_->setText(book ? QStringLiteral("Notes with it (optional)") : QStringLiteral("The note"));
    const QString body = body_->toPlainText();
    preview_->setVisible(!body.trimmed().isEmpty());
    if (previewView_->markup() != body) previewView_->setMarkup(body);

    errorLine_->setText(error_.value_or(QString()));
    errorLine_->setVisible(error_.has_value());
    saveRow_->setVisible(editable);
    actionsBar_->setVisible(editable || error_.has_value());
    for (QWidget* control : std::initializer_list<QWidget*>{title_, subject_, term_, session_, description_, students_, link_, body_})
        control->setEnabled(editable);
    for (QPushButton* kind : kinds_) kind->setEnabled(editable);
}

} // namespace qb
