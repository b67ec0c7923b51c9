#pragma once

#include "quillbrook/knowledge/knowledge_records.h"
#include "quillbrook_desktop/screens/library/knowledge_books.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace qb {

class ChoiceBox;
class ColumnGridLayout;

// The service's video lessons: with no topic id, a choice between all and
// saved videos and a search field; the weak-topic sections first, then the
// videos found, as cards that play in the video window.
class KnowledgeVideos : public QWidget {
    Q_OBJECT
public:
    explicit KnowledgeVideos(std::optional<qint64> topicId = std::nullopt,
                             std::optional<QString> query = std::nullopt, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return search_; }
    SearchState state() const { return state_; }
    bool savedOnly() const { return savedOnly_; }
    void setSavedOnly(bool savedOnly);
    // The title over the videos found, or an empty text when none shows.
    QString listTitle() const { return listTitle_; }
    // The grids shown: one per weak-topic section, then the videos'.
    const QList<ColumnGridLayout*>& grids() const { return grids_; }

    void load();

    // The title over the videos found.
    static QString titleFor(bool savedOnly, const QString& searched, int count, bool hasSections);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showResult();

    std::optional<qint64> topicId_;
    QLineEdit* search_ = nullptr;
    ChoiceBox* all_ = nullptr;
    ChoiceBox* saved_ = nullptr;
    QVBoxLayout* column_;
    QWidget* result_ = nullptr;
    QList<ColumnGridLayout*> grids_;
    QString listTitle_;
    bool started_ = false;
    int generation_ = 0;
    SearchState state_ = SearchState::running;
    VideoResults results_;
    QString searched_;
    bool savedOnly_ = false;
    std::exception_ptr failure_;
};

// A video lesson's card: the thumbnail with its duration, the title, the
// channel and first topic, the vote and the save button. A tap plays it.
class VideoCard : public QWidget {
    Q_OBJECT
public:
    VideoCard(KbVideo video, std::function<void(bool)> onChanged, QWidget* parent = nullptr);

    const KbVideo& video() const { return video_; }
    void play();

private:
    KbVideo video_;
};

// The 16:9 picture of a video card: the thumbnail (light grey without one or
// when it fails), a white play sign and the duration badge.
class VideoThumb : public QWidget {
    Q_OBJECT
public:
    VideoThumb(std::optional<QString> thumbnail, QString duration, QWidget* parent = nullptr);

    bool showsPicture() const { return !picture_.isNull(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 9 / 16; }
    QSize sizeHint() const override { return QSize(240, 135); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    QString duration_;
};

} // namespace qb
