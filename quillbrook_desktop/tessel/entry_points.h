#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/tessel/tessel_scope.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;

namespace qb {

class StyledLabel;
class TesselFace;

// The mood a small face shows: the assistant's, but "think" only while a
// question is out, so a face never keeps thinking after a failure.
QString entryFaceMood(const Tessel& tessel);

// Whether the top-bar button and the sidebar card show: there is a
// controller, and no loaded, reachable state says the assistant is away.
bool entryShows(const TesselUi* ui);

// A box that can be pressed (pointer, Enter, Space), painted as a rounded
// fill with a focus ring. The entry points build on it.
class EntryBox : public QWidget {
    Q_OBJECT
public:
    EntryBox(QColor fill, QColor hoverFill, double radius, std::function<void()> onTap, QWidget* parent = nullptr);

    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }
    void setBorder(std::optional<QColor> border) { border_ = border; }
    bool hovered() const { return hover_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    virtual void hoverChanged(bool) {}
    void tap();

private:
    QColor fill_, hoverFill_;
    std::optional<QColor> border_;
    double radius_;
    std::function<void()> onTap_;
    bool hover_ = false;
};

// Marks a view as a place the guided tour can point at: with a controller
// above and an id, the view carries the id as its "tourId" property, which
// TesselUi::rectOf finds. Otherwise it changes nothing.
class TesselTarget : public View {
    Q_OBJECT
public:
    TesselTarget(std::optional<QString> id, QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return child_; }

protected:
    void rebuild() override;

private:
    std::optional<QString> id_;
    QWidget* child_;
};

// The top bar's pill that opens and closes the assistant: the face and,
// unless compact, "Ask <name>".
class AskTesselButton : public View {
    Q_OBJECT
public:
    explicit AskTesselButton(bool compact = false, QWidget* parent = nullptr);

    bool compact() const { return compact_; }
    void setCompact(bool compact);
    QWidget* pill() const { return pill_; }
    QString labelText() const;

protected:
    void rebuild() override;

private:
    bool compact_;
    EntryBox* pill_;
    TesselFace* face_;
    StyledLabel* label_;
};

// The sidebar's card: the face, "Ask <name>", a subtitle and "Ctrl J".
class TesselMenuCard : public View {
    Q_OBJECT
public:
    explicit TesselMenuCard(QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;
    QWidget* box() const { return box_; }

protected:
    void rebuild() override;

private:
    EntryBox* box_;
    TesselFace* face_;
    StyledLabel* title_;
    StyledLabel* subtitle_;
};

// "Ask <name> about this" under a result or review: syncs the student's
// session and asks the question beside the page once that sync is done.
// Shows nothing without an active controller or for an id below 1.
class AskTesselAboutButton : public QWidget {
    Q_OBJECT
public:
    AskTesselAboutButton(qint64 questionId, QString question, QWidget* parent = nullptr);

    qint64 questionId() const { return questionId_; }
    const QString& question() const { return question_; }
    void press();

private:
    qint64 questionId_;
    QString question_;
};

// The settings pages' switch of the assistant itself.
class TesselSwitchTile : public View {
    Q_OBJECT
public:
    // `teacher`: the tile is on a teacher's settings page and speaks to a teacher.
    explicit TesselSwitchTile(Tessel* tessel, bool teacher = false, QWidget* parent = nullptr);

    // The subtitle for a state.
    static QString subtitleFor(const Tessel& tessel, bool teacher = false);
    QCheckBox* toggle() const { return switch_; }
    QString subtitle() const;

protected:
    void rebuild() override;

private:
    QCoro::Task<void> change(bool on);

    QPointer<Tessel> tessel_;
    bool teacher_ = false;
    StyledLabel* title_ = nullptr;
    StyledLabel* subtitle_ = nullptr;
    QCheckBox* switch_ = nullptr;
};

} // namespace qb
