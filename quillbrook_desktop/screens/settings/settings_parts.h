#pragma once

#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QProgressBar;
class QPushButton;

namespace qb {

class StyledLabel;

// The pieces the student's and the teacher's settings pages are made of.

// A wrapping label (one line when !wrap), named when a name is given.
StyledLabel* settingsLabel(const QString& text, const TextStyle& style, const QString& name = {}, bool wrap = true);
QPushButton* settingsButton(const QString& text, const QString& name, ButtonKind kind);
// The children one under the other, `gap` apart; null children are skipped.
QWidget* settingsColumn(const QList<QWidget*>& children, int gap = 12);
// A thin bar at a fraction from 0 to 1, with no text.
QProgressBar* settingsBar(double fraction, const QString& name, int height = 6);

// The text scales of the "Text size" choice.
inline constexpr double kTextSmall = 0.9;
inline constexpr double kTextNormal = 1.0;
inline constexpr double kTextLarge = 1.15;

// "Small", "Normal" and "Large" (each a checkable button "textSize<Label>"),
// the one equal to `current` checked (a stored 1.2 checks none); choosing one
// stores its scale in the DeskPrefs of `page`'s PrefsScope.
QWidget* textSizeChoice(QWidget* page, double current, const QString& name);
// The "Animations" switch: stores its state in the preferences.
QCheckBox* animationsSwitch(QWidget* page, bool on, const QString& name);

// A round avatar in the primary blue with white letters.
class SettingsAvatar : public QWidget {
public:
    SettingsAvatar(QString letters, int size, const QString& name);
    const QString& letters() const { return letters_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString letters_;
};

} // namespace qb
