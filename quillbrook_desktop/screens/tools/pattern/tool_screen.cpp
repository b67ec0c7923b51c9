#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"

#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace qb {

ToolCanvas::ToolCanvas(Painter painter, QWidget* parent) : QWidget(parent), painter_(std::move(painter)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ToolCanvas::setPainter(Painter painter) {
    painter_ = std::move(painter);
    update();
}

void ToolCanvas::paintEvent(QPaintEvent*) {
    if (!painter_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter_(painter, QRectF(rect()));
}

ToolCanvas::Painter areaPainter(std::function<void(QPainter&, const QSizeF&)> paint) {
    return [paint = std::move(paint)](QPainter& painter, const QRectF& area) {
        painter.save();
        painter.translate(area.topLeft());
        paint(painter, area.size());
        painter.restore();
    };
}

void fillTool(QWidget* tool, QWidget* content) {
    auto* layout = new QVBoxLayout(tool);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

namespace {
QScrollArea* scrollColumn(const QList<QWidget*>& items, QWidget* head) {
    auto* area = new QScrollArea();
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget();
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (head) {
        column->addWidget(head);
        column->addSpacing(12);
    }
    for (QWidget* item : items) column->addWidget(item);
    column->addStretch(1);
    area->setWidget(content);
    return area;
}

// Retires a widget that a handler inside it may still be running in.
void retire(QWidget* widget) {
    if (!widget) return;
    widget->hide();
    widget->deleteLater();
}
} // namespace

ToolScreen::ToolScreen(ToolScreenSetup setup, QWidget* parent) : QWidget(parent), setup_(std::move(setup)) {
    mode_ = find(setup_.mode) ? setup_.mode : (setup_.modes.empty() ? QString() : setup_.modes.front().name);

    auto* body = new QWidget();
    row_ = new QHBoxLayout(body);
    row_->setContentsMargins(28, 22, 28, 22);
    row_->setSpacing(18);

    auto* columnBox = new QWidget(body);
    columnBox->setFixedWidth(kColumnWidth);
    column_ = new QVBoxLayout(columnBox);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    std::vector<Choices<QString>::Option> options;
    for (const auto& mode : setup_.modes) options.emplace_back(mode.name, mode.label);
    switch_ = new Choices<QString>(std::move(options), mode_, [this](const QString& name) { setMode(name); },
                                   columnBox);
    switch_->setWholeLabels(setup_.wholeLabels);
    if (!setup_.switchInList) {
        column_->addWidget(switch_);
        column_->addSpacing(12);
    }
    row_->addWidget(columnBox);

    auto* holder = new QWidget();
    panelBox_ = new QVBoxLayout(holder);
    panelBox_->setContentsMargins(0, 0, 0, 0);
    panelBox_->setSpacing(0);
    panel_ = new Panel(holder, QMargins(14, 14, 14, 14), QColor::fromRgba(palette::white),
                       QColor::fromRgba(palette::cardBorder), 20, body);
    row_->addWidget(panel_, 1);

    frame_ = new ToolFrame(setup_.title, setup_.subtitle, setup_.colour, setup_.icon, body, this);
    fillTool(this, frame_);

    showMode();
}

ToolScreen::~ToolScreen() = default;

const ToolMode* ToolScreen::find(const QString& name) const {
    for (const auto& mode : setup_.modes)
        if (mode.name == name) return &mode;
    return nullptr;
}

void ToolScreen::setMode(const QString& name) {
    if (name == mode_ || !find(name)) return;
    mode_ = name;
    showMode();
    if (setup_.onModeChanged) setup_.onModeChanged(mode_);
}

void ToolScreen::showMode() {
    const ToolMode* mode = find(mode_);
    switch_->setSelected(mode_);

    // The switch may sit in the old list: take it out before that goes.
    if (setup_.switchInList) switch_->setParent(column_->parentWidget());
    retire(list_);
    list_ = scrollColumn(mode && mode->left ? mode->left() : QList<QWidget*>{},
                         setup_.switchInList ? switch_ : nullptr);
    column_->addWidget(list_, 1);
    // Shown now rather than on the layout's queued show, so a lab step that
    // changes the mode can point at the new page in the same step.
    list_->show();
    switch_->show();

    retire(canvas_);
    retire(right_);
    right_ = nullptr;
    canvas_ = nullptr;
    if (mode && mode->ownRight && mode->right) {
        right_ = mode->right();
        panel_->hide();
        row_->addWidget(right_, 1);
        right_->show();
    } else {
        panel_->show();
        if (mode && mode->right) {
            auto* area = new QScrollArea();
            area->setWidgetResizable(true);
            area->setFrameShape(QFrame::NoFrame);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // The panel's white shows through (setWidget turns the
            // content's own fill on).
            area->viewport()->setAutoFillBackground(false);
            QWidget* content = mode->right();
            area->setWidget(content);
            content->setAutoFillBackground(false);
            right_ = area;
        } else {
            canvas_ = new ToolCanvas(mode ? mode->paint : ToolCanvas::Painter{});
            right_ = canvas_;
        }
        panelBox_->addWidget(right_);
        right_->show();
    }
}

void ToolScreen::remakeKeepingScroll() {
    const int scrolled = list_ ? list_->verticalScrollBar()->value() : 0;
    showMode();
    // The new column has no height until it is laid out, in this turn.
    if (scrolled > 0 && list_)
        QTimer::singleShot(0, list_, [list = list_, scrolled] {
            if (list) list->verticalScrollBar()->setValue(scrolled);
        });
}

LabControl ToolScreen::modeControl() {
    LabOptions options;
    for (const auto& mode : setup_.modes) options.emplace_back(mode.name, mode.label);
    QPointer<ToolScreen> self(this);
    return qb::modeControl(
        std::move(options), [self] { return self ? self->mode_ : QString(); },
        [self](const QString& name) {
            if (self) self->setMode(name);
        });
}

void ToolScreen::refresh() {
    switch_->setSelected(mode_);
    if (canvas_) canvas_->update();
}

} // namespace qb
