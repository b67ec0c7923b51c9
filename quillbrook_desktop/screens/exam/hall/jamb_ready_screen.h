#pragma once

#include "quillbrook/exam/utme_planner.h"
#include "quillbrook/practice/engine/rules.h"
#include "quillbrook/ui/view.h"

#include <QList>
#include <QString>
#include <QStringList>

class QVBoxLayout;

namespace qb {

// The candidate screen before a UTME mock, in the national-CBT skin: first
// the candidate's details to confirm, then the numbered instructions, whose
// "Start exam" starts the sitting (or opens the one already running) in
// the exam room, with every page between the first one and the room taken
// away, so that after the hand-in the result leads back to the first page.
// Esc on the instructions returns to the details; on the details it closes
// the screen. Enter presses the page's blue button.
class JambReadyScreen : public View {
    Q_OBJECT
public:
    // `subjects`: the UTME plan, English first; `format`: its length.
    JambReadyScreen(QList<UtmePlanEntry> subjects, UtmeFormat format, QWidget* parent = nullptr);

    // "Mathematics (40), Physics (40)", in the plan's order.
    static QString subjectsText(const QList<UtmePlanEntry>& subjects);
    // The seven instructions with their bold runs between "**" marks.
    static QStringList items(const UtmeFormat& format, const QList<UtmePlanEntry>& subjects, const ExamKeys& keys);
    // `text` as rich text: the pieces at odd positions between "**" marks
    // bold, the marks themselves not shown, everything else escaped.
    static QString bold(const QString& text);

    bool instructionsShown() const { return instructions_; }

    // The screen's operations, as its buttons and keys use them.
    void showInstructions(bool shown);
    void back();
    void start();

protected:
    void rebuild() override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* details(const QString& name, const QString& candidateNo);
    QWidget* instructionsPanel(const ExamKeys& keys);
    void close();

    QList<UtmePlanEntry> subjects_;
    UtmeFormat format_;
    bool instructions_ = false;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
};

} // namespace qb
