#pragma once

#include "quillbrook/practice/question.h"

#include <QAbstractButton>
#include <QList>
#include <QString>

#include <functional>

class QMenu;

namespace qb {

// The button that names the chosen subject: its badge, its name, an
// optional note after it (such as "4 years") and a chevron; tooltip
// "Subject". It opens the subject menu (popupSubjectMenu).
class SubjectSwitch : public QAbstractButton {
    Q_OBJECT
public:
    SubjectSwitch(const SubjectInfo& subject, int badgeSize = 26, const QString& note = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Pops up, under `anchor`, the menu (named "subjectMenu") of the subjects:
// one 48 px line each with its badge and name. Picking one closes the menu
// and calls `chosen` with it, guarded.
QMenu* popupSubjectMenu(QWidget* anchor, const QList<SubjectInfo>& subjects,
                        std::function<void(const SubjectInfo&)> chosen);

} // namespace qb
