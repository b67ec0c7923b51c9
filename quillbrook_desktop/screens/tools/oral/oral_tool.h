#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/oral/oral_model.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <QLineEdit>
#include <QPointer>

#include <cstdint>


namespace qb {
class ToolScreen;
}

namespace qb::oral {

// The oral English tool: the 44 sounds on the vowel chart and the consonant
// table, spellings that stand for several sounds, word stress and emphatic
// stress, and multiple-choice practice.
class OralTool : public View, public ToolLab {
    Q_OBJECT
public:
    explicit OralTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~OralTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    ToolScreen* screen() const { return screen_; }
    PracticeState& practice() const { return *practice_; }
    const PracticeQuestion& question() const { return practice_->question(); }

    // The state, open for tests.
    const Phoneme& vowel() const { return *vowel_; }
    const Phoneme& consonant() const { return *consonant_; }
    const SpellingGroup& spelling() const { return *spelling_; }
    const StressGroup& group() const { return *group_; }
    const StressWord& word() const { return word_; }
    const StressPair* pair() const { return pair_; }
    const EmphaticSentence& sentence() const { return *sentence_; }
    const QString& stressed() const { return stressed_; }
    // The record of the sentence for the stressed word (its first record
    // when no record has the word).
    const EmphasisRecord& emphasis() const { return sentence_->recordFor(stressed_); }

    void setVowel(const Phoneme& v);
    void setConsonant(const Phoneme& c);
    void setSpelling(const SpellingGroup& g);
    void setGroup(const StressGroup& g);
    void showPairs();
    void setWord(const StressWord& w);
    void setPair(const StressPair& p);
    void setSentence(const EmphaticSentence& s);
    void setStressed(const QString& word);
    // A typed word: a noun-or-verb pair first, then the groups' words; an
    // unknown word changes nothing.
    void lookUp(const QString& typed);
    QLineEdit* wordField() const { return wordField_; }

protected:
    void rebuild() override;

private:
    QList<QWidget*> vowelsLeft();
    QList<QWidget*> consonantsLeft();
    QList<QWidget*> spellingsLeft();
    QList<QWidget*> stressLeft();
    QList<QWidget*> emphasisLeft();
    QWidget* consonantTable();
    QWidget* spellingCards();
    QWidget* stressBig();
    QWidget* emphasisBig();
    QWidget* soundCard(const Phoneme& sound, const QString& label);
    void changed() { markNeedsRebuild(); }

    PracticeState* practice_ = nullptr;
    ToolScreen* screen_ = nullptr;
    const Phoneme* vowel_;
    const Phoneme* consonant_;
    const SpellingGroup* spelling_;
    const StressGroup* group_;
    StressWord word_;
    const StressPair* pair_ = nullptr;
    const EmphaticSentence* sentence_;
    QString stressed_;
    QPointer<QLineEdit> wordField_;
};

} // namespace qb::oral
