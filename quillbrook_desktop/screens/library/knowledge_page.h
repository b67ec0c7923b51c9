#pragma once

#include "quillbrook/school/material_record.h"
#include "quillbrook/ui/view.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;
class QLineEdit;
class QVBoxLayout;

namespace qb {

class Appear;
class ChoiceBox;
class FavouriteStar;
class StyledLabel;

// A material of the notes tab: its picture, title, what it is, the
// favourite star and its state mark. A tap opens it in the reader.
class MaterialRow : public View {
    Q_OBJECT
public:
    explicit MaterialRow(QString uuid, QWidget* parent = nullptr);

    const QString& uuid() const { return uuid_; }
    // "Read here", "Saved" or "Download"; empty while it downloads.
    const QString& markText() const { return mark_; }
    FavouriteStar* star() const { return star_; }
    void open();

protected:
    void rebuild() override;

private:
    QString uuid_;
    QString mark_;
    QWidget* content_ = nullptr;
    FavouriteStar* star_ = nullptr;
};

// The notes tab: the shelves of the school's materials, the saved files and
// the favourites, with a search and a subject filter.
class NotesTab : public View {
    Q_OBJECT
public:
    explicit NotesTab(QWidget* parent = nullptr);

    QLineEdit* searchField() const { return search_; }
    QComboBox* subjectBox() const { return subjects_; }
    const QString& shelf() const { return shelf_; }
    void setShelf(const QString& shelf);
    // The rows shown, in order.
    QList<MaterialRow*> rows() const;
    QList<Appear*> appearing() const;

    // The materials of a shelf list that pass the subject filter and the
    // search text.
    static QList<SchoolMaterial> filtered(const QList<SchoolMaterial>& list, const std::optional<QString>& subject,
                                          const QString& search);

protected:
    void rebuild() override;

private:
    QString shelf_ = QStringLiteral("browse");
    std::optional<QString> subject_;
    QLineEdit* search_;
    QWidget* shelves_;
    QComboBox* subjects_;
    QVBoxLayout* list_;
    QHash<QString, QPointer<Appear>> shown_;
    QList<QWidget*> others_;
};

// The knowledge page: video lessons, free books, and the notes and books
// the student's teachers share, under one header.
class KnowledgePage : public View {
    Q_OBJECT
public:
    explicit KnowledgePage(QWidget* parent = nullptr);

    const QString& tab() const { return tab_; }
    void setTab(const QString& tab);
    const std::optional<QString>& topic() const { return topic_; }
    // The view of the tab shown.
    QWidget* tabBody() const { return body_; }
    int savedCount() const { return savedCount_; }

protected:
    void rebuild() override;

private:
    void showTab();

    QString tab_ = QStringLiteral("videos");
    std::optional<QString> topic_;
    QHash<QString, ChoiceBox*> tabs_;
    QVBoxLayout* holder_;
    QWidget* body_ = nullptr;
    StyledLabel* count_ = nullptr;
    int savedCount_ = 0;
};

} // namespace qb
