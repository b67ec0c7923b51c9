#include "testkit/lab_sample_tool.h"

#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qb::test {

namespace {
QString pressureText(double volume) { return QStringLiteral("%1 kPa").arg(240.0 / volume); }
} // namespace

LabSampleTool::LabSampleTool(QWidget* parent) : View(parent), ToolLab(this) {
    auto* layout = new QVBoxLayout(this);
    modes_ = new Choices<QString>({{QStringLiteral("pressure"), QStringLiteral("Pressure")},
                                   {QStringLiteral("practise"), QStringLiteral("Practise")}},
                                  mode, [this](const QString& m) { mode = m; markNeedsRebuild(); }, this);
    layout->addWidget(modes_);

    pages_ = new QStackedWidget(this);
    layout->addWidget(pages_, 1);

    // The pressure page scrolls: its log lies far below the fold.
    scroll_ = new QScrollArea();
    scroll_->setWidgetResizable(true);
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    volumeRow_ = new SliderRow({.label = QStringLiteral("Volume"),
                                .value = volume,
                                .min = 1,
                                .max = 10,
                                .divisions = 18,
                                .unit = QStringLiteral("L"),
                                .onChanged = [this](double v) { volume = v; markNeedsRebuild(); }},
                               content);
    column->addWidget(volumeRow_);
    gases_ = new Choices<QString>({{QStringLiteral("he"), QStringLiteral("Helium")},
                                   {QStringLiteral("ne"), QStringLiteral("Neon")}},
                                  gas, [this](const QString& g) { gas = g; markNeedsRebuild(); }, content);
    column->addWidget(gases_);
    heatBox_ = new QCheckBox(QStringLiteral("Heat"), content);
    connect(heatBox_, &QCheckBox::toggled, this, [this](bool on) { heat = on; });
    column->addWidget(heatBox_);
    auto* reset = new QPushButton(QStringLiteral("Reset"), content);
    connect(reset, &QPushButton::clicked, this, [this] { ++resets; volume = 4; markNeedsRebuild(); });
    column->addWidget(reset);
    noteField_ = new QLineEdit(content);
    noteField_->setAccessibleName(QStringLiteral("Note"));
    connect(noteField_, &QLineEdit::textEdited, this, [this](const QString& t) { note = t; });
    column->addWidget(noteField_);
    pressureTile_ = new ResultTile(QStringLiteral("Pressure"), pressureText(volume), std::nullopt, {}, content);
    column->addWidget(pressureTile_);
    column->addSpacing(3000);
    logMark_ = new LabMark(QStringLiteral("Log"), new QLabel(QStringLiteral("Readings so far"), content), content);
    column->addWidget(logMark_);
    scroll_->setWidget(content);
    pages_->addWidget(scroll_);

    auto* practise = new QWidget();
    auto* practiseColumn = new QVBoxLayout(practise);
    auto* another = new QPushButton(QStringLiteral("Another question"), practise);
    connect(another, &QPushButton::clicked, this, [this] { ++question; markNeedsRebuild(); });
    practiseColumn->addWidget(another);
    questionText_ = new QLabel(practise);
    practiseColumn->addWidget(new LabMark(QStringLiteral("Question"), questionText_, practise));
    practiseColumn->addStretch(1);
    pages_->addWidget(practise);

    rebuild();
}

LabSampleTool::~LabSampleTool() { labDetach(); }

QAbstractButton* LabSampleTool::gasOption(int i) const { return gases_->buttons().value(i); }

void LabSampleTool::rebuild() {
    modes_->setSelected(mode);
    pages_->setCurrentIndex(mode == QStringLiteral("practise") ? 1 : 0);
    volumeRow_->setValue(volume);
    gases_->setSelected(gas);
    {
        const QSignalBlocker block(heatBox_);
        heatBox_->setChecked(heat);
    }
    if (noteField_->text() != note) noteField_->setText(note);
    pressureTile_->setValue(pressureText(volume));
    questionText_->setText(QStringLiteral("Question %1: what is the pressure at 2 L?").arg(question));
}

std::vector<LabControl> LabSampleTool::labControls() const {
    auto* self = const_cast<LabSampleTool*>(this);
    std::vector<LabControl> controls{
        LabControl::choice({.id = QStringLiteral("mode"),
                            .label = QStringLiteral("Mode"),
                            .value = [self] { return self->mode; },
                            .options = {{QStringLiteral("pressure"), QStringLiteral("Pressure")},
                                        {QStringLiteral("practise"), QStringLiteral("Practise")}},
                            .set = [self](const QString& v) { self->mode = v; }}),
        LabControl::number({.id = QStringLiteral("volume"),
                            .label = QStringLiteral("Volume"),
                            .value = [self] { return self->volume; },
                            .min = 1,
                            .max = 10,
                            .step = 0.5,
                            .set =
                                [self](double v) {
                                    ++self->volumeSets;
                                    self->volume = v;
                                },
                            .unit = QStringLiteral("L"),
                            .mode = QStringLiteral("pressure")}),
        LabControl::choice({.id = QStringLiteral("gas"),
                            .label = QStringLiteral("Gas"),
                            .value = [self] { return self->gas; },
                            .options = {{QStringLiteral("he"), QStringLiteral("Helium")},
                                        {QStringLiteral("ne"), QStringLiteral("Neon")}},
                            .set = [self](const QString& v) { self->gas = v; },
                            .mode = QStringLiteral("pressure")}),
        LabControl::toggle({.id = QStringLiteral("heat"),
                            .label = QStringLiteral("Heat"),
                            .value = [self] { return self->heat; },
                            .set = [self](bool on) { self->heat = on; },
                            .mode = QStringLiteral("pressure")}),
        LabControl::action({.id = QStringLiteral("reset"),
                            .label = QStringLiteral("Reset"),
                            .run =
                                [self] {
                                    ++self->resets;
                                    self->volume = 4;
                                },
                            .mode = QStringLiteral("pressure")}),
        LabControl::text({.id = QStringLiteral("note"),
                          .label = QStringLiteral("Note"),
                          .value = [self] { return self->note; },
                          .set = [self](const QString& t) { self->note = t; },
                          .mode = QStringLiteral("pressure")}),
        LabControl::action({.id = lab_ids::kNewQuestion.toString(),
                            .label = lab_ids::kNewQuestionLabel.toString(),
                            .run = [self] { ++self->question; },
                            .mode = lab_ids::kPractise.toString()}),
    };
    controls.insert(controls.end(), extra.begin(), extra.end());
    return controls;
}

std::vector<LabReading> LabSampleTool::labReadings() const {
    const QString practise = lab_ids::kPractise.toString();
    return {
        {.id = QStringLiteral("pressure"), .label = QStringLiteral("Pressure"), .value = pressureText(volume),
         .mode = QStringLiteral("pressure")},
        {.id = QStringLiteral("temperature"), .label = QStringLiteral("Temperature"), .value = QStringLiteral("300 K"),
         .mode = QStringLiteral("pressure")},
        {.id = QStringLiteral("log"), .label = QStringLiteral("Log"), .value = nullptr},
        {.id = lab_ids::kQuestion.toString(), .label = lab_ids::kQuestionLabel.toString(),
         .value = QStringLiteral("Question %1: what is the pressure at 2 L?").arg(question), .mode = practise},
        {.id = lab_ids::kTheirAnswer.toString(), .label = lab_ids::kTheirAnswerLabel.toString(),
         .value = QStringLiteral("none yet"), .mode = practise},
    };
}

std::vector<LabDemo> LabSampleTool::labDemos() const {
    auto step = [](const char* json) { return LabStep::fromJson(Json::parse(json)); };
    return {
        {QStringLiteral("Squeeze the gas"),
         {step(R"({"say": "Watch the pressure as the volume shrinks.", "point": "pressure"})"),
          step(R"({"set": {"volume": 2, "gas": "Neon"}, "point": "pressure"})"),
          step(R"({"press": "reset", "wait": 300})")}},
        {QStringLiteral("Practise a question"),
         {step(R"({"set": {"mode": "Practise"}})"), step(R"({"press": "new_question", "point": "question"})")}},
    };
}

} // namespace qb::test
