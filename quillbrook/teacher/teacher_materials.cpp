// The session's services for notes and books, the score drafts of the
// score sheets, the records still waiting to go up, and one request on the
// online service or, where allowed, the school's exam server.
#include "quillbrook/teacher/teacher_app.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/examserver/exam_server.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/core/uuid.h"
#include "quillbrook/teacher/scores/score_sync.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace qb {

// ---- Notes and books -------------------------------------------------------------

QList<TMaterial> TeacherApp::materials() {
    requireOpen();
    QList<std::pair<QString, TMaterial>> titled;
    for (TMaterial& m : db_->materials()) titled.append({m.title.toLower(), std::move(m)});
    std::stable_sort(titled.begin(), titled.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<TMaterial> out;
    out.reserve(titled.size());
    for (auto& entry : titled) out.append(std::move(entry.second));
    return out;
}

TMaterial TeacherApp::newMaterial(const QString& kind) {
    const SchoolPeriod period = current();
    return TMaterial(uuidV7(*clock_), kind, true, period.term, period.seasonId,
                     account_ ? std::optional<qint64>(account_->id) : std::nullopt,
                     account_ ? std::optional<QString>(account_->name) : std::nullopt);
}

void TeacherApp::saveMaterial(TMaterial& material, const std::optional<QString>& filePath,
                              const std::optional<QString>& rights) {
    requireOpen();
    if (filePath) {
        // Read now: the file goes up later, and a file that is gone must be
        // chosen again before anything is written.
        QFile file(*filePath);
        if (!file.open(QIODevice::ReadOnly))
            throw QbException(
                QStringLiteral("The chosen file can no longer be opened on this computer. Choose it again."));
        material.fileName = QFileInfo(*filePath).fileName();
        material.fileSize = file.size();
        material.rights = rights;
    }
    if (!material.createdBy && account_) material.createdBy = account_->id;
    if (!material.author && account_) material.author = account_->name;
    db_->editMaterial(material, filePath, rights);
    notifyListeners();
    requestSync(false);
}

void TeacherApp::deleteMaterial(TMaterial material) {
    requireOpen();
    if (material.version != 0) {
        material.deleted = true;
        db_->editMaterial(material);
    } else {
        db_->dropMaterial(material.uuid);
    }
    notifyListeners();
    requestSync(false);
}

// ---- Score drafts ----------------------------------------------------------------

void TeacherApp::saveScores(const ScoreDraft& draft) {
    requireOpen();
    scores_->save(draft);
    notifyListeners();
}

void TeacherApp::sendScores(ScoreDraft draft) {
    requireOpen();
    draft.queued = true;
    static const QStringList again = {QStringLiteral("held"), QStringLiteral("refused"), QStringLiteral("failed")};
    if (draft.status && again.contains(*draft.status)) {
        draft.status.reset();
        draft.message.reset();
    }
    scores_->save(draft);
    notifyListeners();
    requestSync(false);
}

void TeacherApp::discardScores(const ScoreDraft& draft) {
    requireOpen();
    // The stored draft decides: the page's copy may predate its push.
    const std::optional<ScoreDraft> stored = scores_->draft(draft.key());
    if (draft.inflight || (stored && stored->inflight)) return;
    scores_->discard(draft.key());
    notifyListeners();
}

// ---- Waiting records -------------------------------------------------------------

namespace {

// A changed question's entry: its stem without pictures, its white space
// made single.
WaitingItem waitingQuestion(const TQuestion& q) {
    static const QRegularExpression picture(QStringLiteral(R"(!\[[^\]]*\]\([^)]*\))"));
    static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));
    QString title = q.stem;
    title.remove(picture);
    title.replace(blanks, QStringLiteral(" "));
    return WaitingItem{0, QStringLiteral("Question"), q.refused, title.trimmed()};
}

// The changed assessments' entries, each with its questions the server
// refused counted.
QList<WaitingItem> waitingAssessments(TeacherDb& db) {
    QList<WaitingItem> out;
    const QList<DirtyAssessment> rows = db.dirtyAssessments();
    const QSet<QString> refused = rows.isEmpty() ? QSet<QString>() : db.refusedQuestionUuids();
    for (const DirtyAssessment& row : rows) {
        const qint64 held = std::count_if(row.a.questions.begin(), row.a.questions.end(), [&](const QuestionRef& ref) {
            return ref.uuid && refused.contains(*ref.uuid);
        });
        const QString title = row.a.title.trimmed().isEmpty() ? QStringLiteral("Untitled") : row.a.title;
        out.append(WaitingItem{held, QStringLiteral("Assessment"), row.a.refused, title});
    }
    return out;
}

} // namespace

QList<WaitingItem> TeacherApp::waiting() {
    requireOpen();
    QList<WaitingItem> out = waitingAssessments(*db_);
    for (const DirtyQuestion& row : db_->dirtyQuestions()) out.append(waitingQuestion(row.q));
    return out;
}

TeacherApp::WaitingHead TeacherApp::waitingHead(int shown) {
    requireOpen();
    WaitingHead head;
    head.first = waitingAssessments(*db_);
    head.total = int(head.first.size()) + db_->dirtyQuestionCount();
    if (head.first.size() > shown) head.first.resize(shown);
    else
        for (const TQuestion& q : db_->dirtyQuestionRecords(shown - int(head.first.size())))
            head.first.append(waitingQuestion(q));
    return head;
}

// ---- Requests to a server --------------------------------------------------------

std::shared_ptr<ApiClient> TeacherApp::serviceClient() const { return api_->token() ? api_ : nullptr; }

QCoro::Task<std::shared_ptr<ApiClient>> TeacherApp::genuineServer(bool schoolServer) {
    const std::shared_ptr<ExamServerLink> link = examLink_;
    if (!schoolServer || !link || !link->client().token()) throw OfflineException();
    bool genuine = false;
    try {
        auto check = whileAlive(alive_, link->ensureGenuine(), link);
        co_await std::move(check);
        genuine = true;
    } catch (const ExamServerException&) {
        // Not itself any more: as good as not there.
    }
    if (!genuine) throw OfflineException();
    co_return std::shared_ptr<ApiClient>(link, &link->client());
}

} // namespace qb
