#include "quillbrook_desktop/screens/tools/tool_frame.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/tessel/face.h"
#include "quillbrook_desktop/tessel/tessel_scope.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace qb {

namespace {

const QColor kAskAccent = QColor::fromRgba(palette::primary);

// The white rounded tile the ask button's face sits on.
class FaceTile : public QWidget {
public:
    explicit FaceTile(QWidget* parent) : QWidget(parent) {
        setFixedSize(26, 26);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(2, 2, 2, 2);
        auto* face = new TesselFace(QStringLiteral("warm"), 22, false, this);
        face->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(face);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

} // namespace

QWidget* makeToolRule(Qt::Orientation orientation, QWidget* parent) {
    auto* rule = new QWidget(parent);
    if (orientation == Qt::Horizontal) rule->setFixedHeight(1);
    else rule->setFixedWidth(1);
    rule->setAutoFillBackground(true);
    QPalette line = rule->palette();
    line.setColor(QPalette::Window, QColor::fromRgba(palette::cardBorder));
    rule->setPalette(line);
    return rule;
}

// ---- Ask button ---------------------------------------------------------------------

ToolAskButton::ToolAskButton(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("askTessel"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 5, 14, 5);
    row->setSpacing(8);
    auto* tile = new FaceTile(this);
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(tile);
    label_ = new StyledLabel(QString(), Qb::title(Qt::white), this);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label_);
    setName(QStringLiteral("Tessel"));
    setOpen(false);
}

void ToolAskButton::setName(const QString& name) {
    name_ = name;
    label_->setText(QStringLiteral("Ask ") + name);
    const QString tip = QStringLiteral("Ask ") + name + QStringLiteral(" about this tool, or to show you (Ctrl J)");
    setToolTip(tip);
    setAccessibleName(label_->text());
    setText(label_->text());
    updateGeometry();
}

void ToolAskButton::setOpen(bool open) {
    open_ = open;
    label_->setTextStyle(Qb::title(open ? kAskAccent : QColor(Qt::white)));
    update();
}

QString ToolAskButton::labelText() const { return label_->text(); }

QSize ToolAskButton::sizeHint() const { return layout()->sizeHint(); }

void ToolAskButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = box.height() / 2;
    if (open_) {
        p.setBrush(QColor(0xEE, 0xF4, 0xFF));
        p.setPen(QPen(kAskAccent, 1.2));
    } else {
        QLinearGradient fill(box.topLeft(), box.bottomRight());
        fill.setColorAt(0, QColor::fromRgba(kGradientFrom));
        fill.setColorAt(1, QColor::fromRgba(kGradientTo));
        p.setBrush(fill);
        p.setPen(Qt::NoPen);
    }
    p.drawRoundedRect(box, radius, radius);
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor::fromRgba(palette::ink), 1.5));
        p.drawRoundedRect(box, radius, radius);
    }
}

// ---- Frame --------------------------------------------------------------------------

ToolFrame::ToolFrame(QString title, QString subtitle, QColor colour, QString icon, QWidget* body, QWidget* parent)
    : View(parent), titleText_(title), colour_(colour), body_(body) {
    setObjectName(QStringLiteral("toolFrame"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("toolAppBar"));
    bar->setAutoFillBackground(true);
    QPalette white = bar->palette();
    white.setColor(QPalette::Window, Qt::white);
    bar->setPalette(white);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 12, 20, 12);
    row->setSpacing(12);
    back_ = new QPushButton(glyphIcon(QStringLiteral("arrow_back"), QColor::fromRgba(palette::ink), 22), QString(), bar);
    back_->setObjectName(QStringLiteral("toolBack"));
    back_->setToolTip(QStringLiteral("Back (Esc)"));
    back_->setAccessibleName(QStringLiteral("Back"));
    setButtonKind(back_, ButtonKind::text);
    back_->setFixedSize(40, 40);
    back_->setCursor(Qt::PointingHandCursor);
    back_->setFocusPolicy(Qt::TabFocus);
    connect(back_, &QPushButton::clicked, this, [this] { leavePage(this); });
    gestures_ = new BackGestures(this);
    gestures_->setEscape(LabScope::maybeRead(this) == nullptr);
    row->addWidget(back_, 0, Qt::AlignVCenter);
    tile_ = new IconTile(icon, colour, 40, 12, 22, Qt::white, bar);
    row->addWidget(tile_, 0, Qt::AlignVCenter);
    auto* words = new QVBoxLayout();
    words->setSpacing(2);
    title_ = new StyledLabel(title, Qb::h1(), bar);
    title_->setElide(Qt::ElideRight);
    subtitle_ = new StyledLabel(subtitle, Qb::small(), bar);
    subtitle_->setElide(Qt::ElideRight);
    words->addWidget(title_);
    words->addWidget(subtitle_);
    row->addLayout(words, 1);

    demos_ = new QToolButton(bar);
    demos_->setObjectName(QStringLiteral("toolDemos"));
    demos_->setText(QStringLiteral("Demos"));
    demos_->setIcon(glyphIcon(QStringLiteral("play_circle"), colour, 18));
    demos_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    demos_->setPopupMode(QToolButton::InstantPopup);
    demos_->setToolTip(QStringLiteral("Watch it shown, step by step"));
    demos_->setCursor(Qt::PointingHandCursor);
    demos_->setStyleSheet(QStringLiteral("QToolButton{border:1px solid %1;border-radius:16px;padding:5px 12px;"
                                         "background:white;color:%2;}"
                                         // The pill is the whole button: no arrow in its corner.
                                         "QToolButton::menu-indicator{image:none;width:0px;}")
                              .arg(QColor::fromRgba(palette::outline).name(), QColor::fromRgba(palette::ink).name()));
    menu_ = new QMenu(demos_);
    demos_->setMenu(menu_);
    demos_->hide();
    row->addWidget(demos_, 0, Qt::AlignVCenter);

    ask_ = new ToolAskButton(bar);
    ask_->hide();
    row->addWidget(ask_, 0, Qt::AlignVCenter);
    connect(ask_, &QAbstractButton::clicked, this, [this] {
        LabController* controller = LabScope::maybeRead(this);
        if (controller && controller->onAsk()) controller->onAsk()();
    });
    column->addWidget(bar);

    column->addWidget(makeToolRule(Qt::Horizontal, this));

    if (body_) {
        body_->setParent(this);
        column->addWidget(body_, 1);
    }
    markNeedsRebuild();
}

bool ToolFrame::event(QEvent* event) {
    // The scope above can only be found once the frame is placed under it;
    // inside a tool host, Esc goes on to the host.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        markNeedsRebuild();
        if (gestures_) gestures_->setEscape(LabScope::maybeRead(this) == nullptr);
    }
    return View::event(event);
}

void ToolFrame::rebuild() {
    LabController* controller = LabScope::maybeOf(this);
    std::vector<LabDemo> demos;
    if (controller && controller->tool()) demos = controller->tool()->labDemos();

    std::vector<QString> titles;
    for (const LabDemo& demo : demos) titles.push_back(demo.title);
    if (titles != shownDemos_) {
        shownDemos_ = titles;
        menu_->clear();
        for (int i = 0; i < int(titles.size()); ++i) {
            QAction* item = menu_->addAction(glyphIcon(QStringLiteral("play_circle"), colour_, 18), titles[i]);
            connect(item, &QAction::triggered, this, [this, i] { playDemo(i); });
        }
    }
    demos_->setVisible(controller && !demos.empty());

    // The assistant counts as unavailable only once a load (not an offline
    // one) has said so.
    TesselUi* ui = TesselUi::active();
    const bool unavailable = ui && ui->tessel().loaded() && !ui->tessel().offline() && !ui->tessel().available();
    const bool ask = controller && controller->onAsk() && !unavailable;
    if (ask) {
        ask_->setName(ui ? ui->tessel().name() : QStringLiteral("Tessel"));
        ask_->setOpen(controller->tesselOpen());
    }
    ask_->setVisible(ask);
}

void ToolFrame::playDemo(int index) {
    LabController* controller = LabScope::maybeRead(this);
    if (!controller || !controller->tool()) return;
    const auto demos = controller->tool()->labDemos();
    if (index < 0 || index >= int(demos.size())) return;
    // A demonstration has no voice and no hush; it replaces whatever plays.
    spawn(controller->play(demos[index].steps, demos[index].title), "tool demonstration");
}

} // namespace qb
