#pragma once

#include "quillbrook/ui/back_gestures.h"
#include "quillbrook/ui/view.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <functional>
#include <vector>

class QHBoxLayout;
class QMenu;
class QPushButton;
class QToolButton;

namespace qb {

class IconTile;
class LabController;
class StyledLabel;
struct LabDemo;

// A 1-px line in the card-border colour, across (horizontal) or down
// (vertical): the rule under the tool's app bar, the panel's divider.
QWidget* makeToolRule(Qt::Orientation orientation, QWidget* parent);

// The assistant's ask button of a tool page: a small face on a white tile and
// "Ask <name>". Closed it is filled with the assistant's blue-to-violet
// gradient with a white label; open it is light with an accent border and
// label.
class ToolAskButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr QRgb kGradientFrom = 0xFF2F7BFF;
    static constexpr QRgb kGradientTo = 0xFF7A5CFF;

    explicit ToolAskButton(QWidget* parent = nullptr);

    void setName(const QString& name);
    const QString& name() const { return name_; }
    void setOpen(bool open);
    bool isOpen() const { return open_; }
    QString labelText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    bool open_ = false;
    StyledLabel* label_;
};

// The scaffold every study tool builds around its body: an app bar with the
// tool's icon on a tile of its colour, its title and subtitle (each one line,
// elided), the "Demos" menu of the attached tool's demonstrations and the
// assistant's ask button; the body below. It finds the tool host's
// LabController through LabScope and rebuilds whenever it notifies: without
// a host it shows neither action.
//
// Like every pushed page, it has a way back: the back arrow at the start of
// the app bar and the page's BackGestures, Esc only outside a tool host
// (inside one the host decides what Esc does: it ends a demonstration or
// closes the assistant's panel first).
class ToolFrame : public View {
    Q_OBJECT
public:
    // Takes ownership of body.
    ToolFrame(QString title, QString subtitle, QColor colour, QString icon, QWidget* body, QWidget* parent = nullptr);

    QWidget* body() const { return body_; }
    QPushButton* backButton() const { return back_; }

    // The parts, for tests.
    StyledLabel* titleLabel() const { return title_; }
    StyledLabel* subtitleLabel() const { return subtitle_; }
    IconTile* iconTile() const { return tile_; }
    QToolButton* demosButton() const { return demos_; }
    QMenu* demosMenu() const { return menu_; }
    ToolAskButton* askButton() const { return ask_; }

    // Plays the attached tool's demonstration at `index` (what choosing it
    // from the menu does).
    void playDemo(int index);

protected:
    void rebuild() override;
    bool event(QEvent* event) override;

private:
    QString titleText_;
    QColor colour_;
    QPushButton* back_;
    BackGestures* gestures_ = nullptr;
    StyledLabel* title_;
    StyledLabel* subtitle_;
    IconTile* tile_;
    QToolButton* demos_;
    QMenu* menu_;
    ToolAskButton* ask_;
    QWidget* body_;
    std::vector<QString> shownDemos_;
};

} // namespace qb
