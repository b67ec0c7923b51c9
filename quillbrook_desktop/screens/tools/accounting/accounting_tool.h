#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/accounting/accounting_model.h"
#include "quillbrook_desktop/screens/tools/accounting/accounting_rules.h"
#include "quillbrook_desktop/screens/tools/accounting/accounting_views.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <QMap>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>

class QProgressBar;
class QVBoxLayout;

namespace qb {
class Panel;
class ToolScreen;
class WorkingLine;
template <typename T>
class Choices;
} // namespace qb

namespace qb::accounting {

// The accounting lab: post a generated month of a trading business by double
// entry into T accounts and enter its trial balance; fill in a machine's
// depreciation schedule; reconcile a cash book with the bank statement. Each
// exercise is drawn from the tool's one generator at its first use. The
// answer boxes belong to the tool: made at their first ask and placed again
// at each rebuild, so what is typed and the focus survive a change of mode.
class AccountingTool : public View, public ToolLab {
    Q_OBJECT
public:
    enum class Mode { entries, depreciation, bank };

    explicit AccountingTool(std::uint64_t seed = PracticeState::openingSeed(), QWidget* parent = nullptr);
    ~AccountingTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    Mode mode() const { return mode_; }
    void setMode(Mode mode);

    // Double entry.
    const Books& books() const;
    const QList<Account>& choices() const;
    int posted() const { return posted_; }
    bool allPosted() const { return posted_ >= Books::kTxnCount; }
    const std::optional<Account>& debitChoice() const { return debit_; }
    const std::optional<Account>& creditChoice() const { return credit_; }
    const std::optional<QString>& feedback() const { return feedback_; }
    // The picker account of this name; none for "none" or a name not offered.
    std::optional<Account> named(const QString& name) const;
    void chooseDebit(const QString& name);
    void chooseCredit(const QString& name);
    void post();
    void postRight();
    void newBooks();
    // A trial balance box, made at its first ask: `debit` for the DR column.
    QLineEdit* tbBox(const QString& account, bool debit);
    bool tbChecked() const { return tbChecked_; }
    void checkTrialBalance();
    void showTrialBalance();
    // The marks of a row while the trial balance is checked.
    TrialMarks marks(const QString& account) const;
    bool trialBalanceRight() const;

    // Depreciation.
    bool straight() const { return straight_; }
    void setStraight(bool straight);
    const Depreciation& dep() const;
    QLineEdit* yearBox(int year);
    Verdict yearVerdict(int year) const;
    bool yearsAllRight() const;
    const std::set<int>& revealed() const { return revealed_; }
    void checkDep();
    void showDep();
    void newDep();
    // A given machine in place of the drawn one, its answers cleared (tests
    // and scenes).
    void setDepreciation(const Depreciation& d);

    // The bank reconciliation.
    const Reconciliation& rec() const;
    QLineEdit* adjustedBox();
    QLineEdit* statementBox();
    Verdict adjustedVerdict() const { return adjustedVerdict_; }
    Verdict statementVerdict() const { return statementVerdict_; }
    bool showWorking() const { return showWorking_; }
    void setShowWorking(bool shown);
    void checkAdjusted();
    void checkStatement();
    void newStatement();
    void setReconciliation(const Reconciliation& r);

    // The parts, for tests and scenes.
    ToolScreen* screen() const { return screen_; }
    QComboBox* debitPicker() const { return debitPicker_; }
    QComboBox* creditPicker() const { return creditPicker_; }
    QPushButton* postButton() const { return postButton_; }
    QWidget* feedbackBox() const { return feedbackBox_; }
    StyledLabel* feedbackLabel() const { return feedbackLabel_; }
    QWidget* transactionPanel() const { return transactionPanel_; }
    QWidget* donePanel() const { return donePanel_; }
    LedgerGrid* ledger() const { return ledger_; }
    QWidget* trialBalanceBox() const { return trialBalance_; }
    StyledLabel* trialBalanceLine() const { return tbLine_; }
    StyledLabel* progressLabel() const { return progressLabel_; }
    QLabel* scheduleCell(int year, int column) const;
    StyledLabel* depreciationLine() const { return depLine_; }
    QWidget* scheduleWorking() const { return depWorking_; }
    QWidget* reconciliationWorking() const { return recWorking_; }
    StyledLabel* bankVerdictLabel(bool statement) const { return statement ? statementLine_ : adjustedLine_; }
    // Whether a box carries the error outline.
    static bool marked(const QLineEdit* box);

protected:
    void rebuild() override;

private:
    QList<QWidget*> entriesLeft();
    QList<QWidget*> depreciationLeft();
    QList<QWidget*> bankLeft();
    QWidget* entriesRight();
    QWidget* depreciationRight();
    QWidget* bankRight();
    QWidget* exercisePanel(const QString& heading, const QString& button, std::function<void()> action, QWidget* body,
                           QPointer<StyledLabel>* headingLabel = nullptr);
    QComboBox* accountPicker(bool debit);
    QWidget* trialBalanceView();
    QLineEdit* makeBox(const QString& key, bool wide);
    // Takes every box out of the views about to go, into the tool's keeping.
    void parkBoxes();
    void fill();
    void fillEntries();
    void fillLedger();
    void fillDepreciation();
    void fillBank();
    void changed() { markNeedsRebuild(); }
    void typedInTrialBalance();
    SeededRandom& rng() const;

    std::uint64_t seed_;
    mutable std::optional<SeededRandom> rng_;
    Mode mode_ = Mode::entries;

    mutable std::optional<Books> books_;
    mutable std::optional<QList<Account>> choices_;
    int posted_ = 0;
    int booksSerial_ = 0;
    std::optional<Account> debit_, credit_;
    std::optional<QString> feedback_;
    QMap<QString, QPointer<QLineEdit>> tbBoxes_;
    bool tbChecked_ = false;

    bool straight_ = true;
    mutable std::optional<Depreciation> dep_;
    std::array<QPointer<QLineEdit>, 3> yearBoxes_{};
    std::map<int, Verdict> yearVerdicts_;
    std::set<int> revealed_;

    mutable std::optional<Reconciliation> rec_;
    QPointer<QLineEdit> adjustedBox_, statementBox_;
    Verdict adjustedVerdict_ = Verdict::None;
    Verdict statementVerdict_ = Verdict::None;
    bool showWorking_ = false;

    ToolScreen* screen_ = nullptr;
    QWidget* park_ = nullptr;

    // Double entry's views.
    QPointer<StyledLabel> businessHeading_, progressLabel_, narrationDay_, narration_, feedbackLabel_;
    QPointer<QProgressBar> progress_;
    QPointer<QWidget> transactionHolder_, transactionPanel_, donePanel_, feedbackBox_;
    QPointer<QComboBox> debitPicker_, creditPicker_;
    QPointer<QPushButton> postButton_, showTbButton_;
    QPointer<QVBoxLayout> ledgerBox_;
    QString ledgerShown_;
    QPointer<LedgerGrid> ledger_;
    QPointer<QWidget> trialBalance_;
    QPointer<StyledLabel> tbLine_, drTotal_, crTotal_;

    // Depreciation's views.
    QPointer<Choices<bool>> methodSwitch_;
    QPointer<QWidget> assetPanel_;
    QPointer<StyledLabel> assetText_, depHint_, depLine_;
    std::array<std::array<QPointer<QLabel>, 2>, 3> scheduleCells_{};
    QPointer<QPushButton> showDepButton_;
    QPointer<QWidget> depWorking_;
    std::array<QPointer<WorkingLine>, 3> depLines_{};

    // The bank's views.
    QPointer<QWidget> bankPanel_;
    QPointer<StyledLabel> bankText_;
    std::array<QPointer<StyledLabel>, 5> bullets_{};
    QPointer<StyledLabel> adjustedLine_, statementLine_;
    QPointer<QPushButton> showRecButton_;
    QPointer<QWidget> recWorking_;
    std::array<QPointer<WorkingLine>, 9> recLines_{};
};

} // namespace qb::accounting
