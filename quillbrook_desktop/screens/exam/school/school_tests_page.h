#pragma once

#include "quillbrook/ui/view.h"

#include <QString>

class QVariantAnimation;

namespace qb {

class SchoolTabs;
class StudyApp;
struct SchoolLists;

// The student's page of the school's own tests: notices, how tests reach
// this computer, and the tabs "Open now", "Coming up" and "Done". Keeps no
// data but the chosen tab: everything is worked out from the session's
// StudyApp at every rebuild, and the session's notifications rebuild it.
// Once first shown, it hands in a school or exam sitting whose time ran out
// while no exam page was open.
class SchoolTestsPage : public View {
    Q_OBJECT
public:
    explicit SchoolTestsPage(QWidget* parent = nullptr);

    // "open", "soon" or "done".
    const QString& tab() const { return tab_; }
    void chooseTab(const QString& key);

protected:
    void rebuild() override;
    void showEvent(QShowEvent* event) override;

private:
    void fillNotices(StudyApp& app);
    void fillWays(StudyApp& app);
    void fillContent(StudyApp& app, const SchoolLists& lists);

    QString tab_ = QStringLiteral("open");
    bool shown_ = false;
    QWidget* notices_ = nullptr;
    QWidget* ways_ = nullptr;
    SchoolTabs* tabs_ = nullptr;
    QWidget* content_ = nullptr;
    // What the notices, the ways cards and the chosen tab's cards were built from.
    QString noticesKey_;
    QString waysKey_;
    QString contentKey_;
};

// The three tabs with their counts; the chosen one sits on a white face
// that slides to a newly chosen tab (200 ms while motion is on).
class SchoolTabs : public QWidget {
    Q_OBJECT
public:
    explicit SchoolTabs(QWidget* parent = nullptr);

    void set(const QString& chosen, int open, int soon, int done);
    const QString& chosen() const { return chosen_; }
    // The count shown on a tab.
    int count(const QString& key) const;

signals:
    void pressed(const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF faceFor(const QString& key) const;

    QString chosen_;
    QRectF face_;
    QVariantAnimation* slide_;
};

} // namespace qb
