#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/tessel/tessel_scope.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QVariantAnimation;

namespace qb {

class AudioRecorder;
class BoundedTextEdit;
class Clock;
class Icon;
class StyledLabel;
class TesselFace;

// Asks for one picture file and hands its path on (nothing when cancelled).
using PicturePicker = std::function<void(QWidget* parent, std::function<void(QString path)> chosen)>;

// The photo a picked file becomes: its own bytes up to 4 MiB; past that the
// picture decoded at min(its width, 1568) px wide and encoded as PNG (its own
// bytes again when that fails).
QByteArray photoForUpload(const QByteArray& file);

// The assistant's conversation view: a header (face, name, mood line, voice,
// new conversation, close), a body in one of three forms (waking or
// offline, unavailable, the conversation) and a foot (tool prompts, the
// hands-free banner, the attached photo, the input row). It fills the space
// its host gives it and sends every question through TesselUi::send.
//
// It updates in place: a notification adds or removes only the rows that
// changed, so a long conversation costs no more than a short one.
class TesselPanel : public View {
    Q_OBJECT
public:
    static constexpr qint64 kShrinkAbove = 4 * 1024 * 1024;
    static constexpr int kShrinkWidth = 1568;
    static constexpr int kMaxInput = 1200;

    // `tool`: the tool open beside the panel, if any; `onClose`: the close
    // button's action (TesselUi::hide when none).
    TesselPanel(TesselUi& ui, std::optional<TesselTool> tool = std::nullopt, std::function<void()> onClose = {},
                QWidget* parent = nullptr);
    ~TesselPanel() override;

    TesselUi& ui() const { return *ui_; }

    // The mood line for a mood ("Here for you" for one it does not know).
    static QString moodLine(const QString& mood);

    // Sends the text (the input box's when none) with the attached photo.
    void send(std::optional<QString> text = std::nullopt, bool spoken = false);
    void pickPhoto();
    void setPicker(PicturePicker picker) { picker_ = std::move(picker); }
    const std::optional<QByteArray>& photo() const { return photo_; }
    void setPhoto(std::optional<QByteArray> photo);

    // For tests and the host: the parts a person uses.
    BoundedTextEdit* input() const { return input_; }
    QPushButton* sendButton() const { return send_; }
    QToolButton* photoButton() const { return photoButton_; }
    QScrollArea* scrollArea() const { return scroll_; }
    QStackedWidget* body() const { return bodyStack_; }
    QString moodText() const;

    // ---- Talking ------------------------------------------------------------
    // A recording stops at the first level sample past one of these; a level
    // above kSpeechDb counts as speech, and a shorter file is not sent.
    static constexpr double kSpeechDb = -38;
    static constexpr qint64 kSilenceAfterSpeechMs = 1600;
    static constexpr qint64 kNoSpeechMs = 8000;
    static constexpr qint64 kLongestMs = 45000;
    static constexpr qint64 kShortestFile = 16000;

    // The recorder (Qt Multimedia's when empty) and the clock of the stop
    // rules (the system's when null).
    void setVoiceSeams(std::function<std::unique_ptr<AudioRecorder>()> recorders, Clock* clock);
    // The microphone button: stops a running recording, else starts one (a
    // hands-free turn while a conversation runs).
    void toggleTalk();
    // Records one hands-free turn: what TesselUi::onHandsFree runs.
    void handsFree();
    void startTalk(bool handsFree);
    // Ends the recording; `discard` drops it unsent.
    QCoro::Task<void> stopTalk(bool discard = false);
    bool recording() const { return recording_; }
    bool transcribing() const { return transcribing_; }
    QToolButton* micButton() const { return mic_; }
    Icon* bannerIcon() const { return bannerIcon_; }
    // How many rows the conversation list holds now (hello, bubbles, card
    // rows, typing, error).
    int shownCount() const { return shown_; }

protected:
    void rebuild() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHead(QVBoxLayout* column);
    void buildBody(QVBoxLayout* column);
    void buildFoot(QVBoxLayout* column);
    void rebuildHead();
    void rebuildBody();
    void rebuildFoot();
    void syncList();
    void follow();
    void updateSend();
    QWidget* makeBubble(const TesselMessage& message, bool speaking);
    QWidget* makeCards(const TesselMessage& message);
    QWidget* makeHello();
    QWidget* rise(QWidget* child, bool animate);
    void onLevel(double db);
    void holdTalking(bool on);
    void disposeVoice();
    qint64 nowMs() const;

    QPointer<TesselUi> ui_;
    std::optional<TesselTool> tool_;
    std::function<void()> onClose_;
    PicturePicker picker_;
    std::optional<QByteArray> photo_;
    int shown_ = 0;

    // Head.
    TesselFace* headFace_ = nullptr;
    StyledLabel* name_ = nullptr;
    StyledLabel* mood_ = nullptr;
    QString moodShown_;
    QToolButton* voice_ = nullptr;
    QToolButton* restart_ = nullptr;
    QToolButton* close_ = nullptr;

    // Body.
    QStackedWidget* bodyStack_ = nullptr;
    TesselFace* wakeFace_ = nullptr;
    StyledLabel* wakeTitle_ = nullptr;
    StyledLabel* wakeText_ = nullptr;
    QPushButton* tryAgain_ = nullptr;
    StyledLabel* resting_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    QWidget* hello_ = nullptr;
    QString helloKey_; // what the greeting shows: first name and suggestions
    struct Row {
        QString role, text;
        std::optional<qint64> id;
        bool hasPhoto = false;
        QWidget* bubble = nullptr;
        TesselFace* face = nullptr;  // the assistant's, for the speaking flag
        QWidget* cards = nullptr;    // the cards row under an assistant message
    };
    std::vector<Row> rows_;
    QWidget* typing_ = nullptr;
    QWidget* error_ = nullptr;
    QString errorShown_;
    bool errorRetry_ = false;
    QVariantAnimation* scrollAnimation_ = nullptr;
    // Whether the list keeps to its end as new messages are laid out (and
    // grow as they rise in); the student scrolling it ends that.
    bool followEnd_ = false;

    // Foot.
    QWidget* prompts_ = nullptr;
    QWidget* banner_ = nullptr;
    StyledLabel* bannerText_ = nullptr;
    QWidget* preview_ = nullptr;
    QLabel* thumb_ = nullptr;
    QToolButton* photoButton_ = nullptr;
    BoundedTextEdit* input_ = nullptr;
    QPushButton* send_ = nullptr;
    QToolButton* mic_ = nullptr;
    Icon* bannerIcon_ = nullptr;

    // Talking.
    std::function<std::unique_ptr<AudioRecorder>()> recorders_;
    Clock* clock_ = nullptr;
    std::function<void()> earlierHandsFree_;
    std::unique_ptr<AudioRecorder> recorder_;
    QMetaObject::Connection levels_;
    bool recording_ = false;
    bool transcribing_ = false;
    bool heardSpeech_ = false;
    bool handsFreeTurn_ = false;
    qint64 startedAt_ = 0;
    qint64 loudAt_ = 0;
};

} // namespace qb
