// Power cuts at every sync point of the program's writes. Each scenario runs
// once per sync point on a fresh copy of its starting folder, with the power
// going at that sync; what the disk would then hold is copied to a fresh
// folder and opened again through the program's own code. Every database
// must pass integrity_check, everything whose call returned before the cut
// must be there, and everything else wholly there or wholly absent.
//
// QB_POWER_CUT_SWEEP=full (scripts/power-cuts) also checks, after every cut,
// many disks on which a random prefix of the later changes reached the disk,
// with the first one that did not torn into 512-byte sectors.
#include "quillbrook/app/study_app.h"
#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/crypto/secrets.h"
#include "quillbrook/core/durable_file.h"
#include "quillbrook/core/packs/pack_installer.h"
#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/core/storage/app_db.h"
#include "quillbrook/core/storage/sqlite_setup.h"
#include "quillbrook/school/material_store.h"
#include "quillbrook/school/school_store.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "testkit/async.h"
#include "testkit/fake_material_routes.h"
#include "testkit/fake_school_routes.h"
#include "testkit/power_cut.h"
#include "testkit/study_session.h"
#include "tests/quillbrook_desktop/accounts/accounts_env.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qb {
namespace {

using test::PowerCutDisk;
using test::runTask;
using test::StudySession;

bool fullSweep() { return qEnvironmentVariable("QB_POWER_CUT_SWEEP") == QLatin1String("full"); }

// The disks checked after each cut: the plain one (each file and folder as
// its last sync left it) and, in the full sweep, later changes in part.
QList<std::optional<PowerCutDisk::Later>> disksAfterACut(int cut) {
    QList<std::optional<PowerCutDisk::Later>> disks{std::nullopt};
    if (fullSweep())
        for (quint32 seed = 1; seed <= 12; ++seed)
            disks.append(PowerCutDisk::Later{quint32(cut) * 7919u + seed, seed % 4 != 0});
    return disks;
}

QString hexOf(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        if (it.fileInfo().isDir()) QDir().mkpath(target);
        else QFile::copy(path, target);
    }
}

// Every database under the folder opens with one of the keys and passes
// integrity_check.
void expectIntact(const QString& folder, const QList<QByteArray>& keys, const QString& where) {
    QDirIterator it(folder, {QStringLiteral("*.db")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString verdict = QStringLiteral("no key opens it");
        for (const QByteArray& key : keys) {
            try {
                Db db = SqliteSetup::openDb(path, key);
                Stmt check = db.prepare("PRAGMA integrity_check");
                verdict = check.next() ? check.text(0) : QStringLiteral("no answer");
                break;
            } catch (const DbException&) {
            }
        }
        EXPECT_EQ(verdict, QStringLiteral("ok")) << qPrintable(where) << " " << qPrintable(path);
    }
}

QByteArray keyIn(Secrets& secrets) { return runTask(SecretValues::bytesOnce(secrets, QStringLiteral("db_key"), 32)); }

// One scenario: its starting folder, the calls the power cuts into and the
// checks of what survives.
struct Sweep {
    // Makes the starting folder at `root`; called before the disk watches it.
    std::function<void(const QString& root)> prepare;
    // Runs the calls and marks what returned. Everything it opens is closed
    // before it returns, cut or not.
    std::function<void(const QString& root, const PowerCutDisk& disk)> run;
    // Checks a disk's survivors.
    std::function<void(const QString& survivors, const QString& where)> check;
};

// Runs the scenario with the power cut at sync 1, 2, ... until a run ends
// before its cut, checking every disk after every cut. Returns the number of
// runs. Outside the full sweep, a scenario that is slow to run may be cut at
// every `stride`-th sync only.
int sweep(const QString& scratch, const Sweep& s, int stride = 1) {
    if (fullSweep()) stride = 1;
    int runs = 0;
    for (int cut = 1; cut <= 5000; cut += stride) {
        ++runs;
        const QString root = QDir(scratch).filePath(QStringLiteral("cut-%1").arg(cut));
        s.prepare(root);
        auto disk = std::make_unique<PowerCutDisk>(root);
        disk->cutAt(cut);
        s.run(root, *disk);
        const bool wasCut = disk->isCut();
        EXPECT_EQ(disk->strays(), QStringList()) << "files written around the recorded calls";
        int disks = 0;
        for (const auto& later : disksAfterACut(cut))
            disk->survive(QDir(scratch).filePath(QStringLiteral("after-%1-%2").arg(cut).arg(disks++)), later);
        // The survivors are opened on the real file system.
        disk.reset();
        for (int d = 0; d < disks; ++d) {
            const QString survivors = QDir(scratch).filePath(QStringLiteral("after-%1-%2").arg(cut).arg(d));
            s.check(survivors, QStringLiteral("cut at sync %1, disk %2").arg(cut).arg(d));
            QDir(survivors).removeRecursively();
        }
        QDir(root).removeRecursively();
        if (::testing::Test::HasFailure() || !wasCut) break;
    }
    return runs;
}

// The sweep, with its figures in the log.
int timedSweep(const char* scenario, const QString& scratch, const Sweep& s, int stride = 1) {
    QElapsedTimer timer;
    timer.start();
    const int runs = sweep(scratch, s, stride);
    qInfo("%s: %d runs, %d disks each, %lld ms", scenario, runs, int(disksAfterACut(1).size()), timer.elapsed());
    return runs;
}

// ---- Whole files ---------------------------------------------------------------------

TEST(PowerCuts, AWholeFileIsTheOldOrTheNewNeverMissingOrTorn) {
    QTemporaryDir tmp;
    const QByteArray before(3000, 'o'), after(5000, 'n');
    bool returned = false;
    Sweep s;
    s.prepare = [&](const QString& root) {
        QDir().mkpath(QDir(root).filePath("data"));
        QFile file(QDir(root).filePath("data/desktop.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
    };
    s.run = [&](const QString& root, const PowerCutDisk&) {
        returned = DurableFile::write(QDir(root).filePath("data/desktop.json"), after) &&
                   DurableFile::write(QDir(root).filePath("data/new/deeper/exam_server.json"), after);
    };
    s.check = [&](const QString& survivors, const QString& where) {
        const QByteArray first = contents(QDir(survivors).filePath("data/desktop.json"));
        EXPECT_TRUE(first == before || first == after) << qPrintable(where) << ": " << first.size() << " bytes";
        const QString second = QDir(survivors).filePath("data/new/deeper/exam_server.json");
        if (returned) {
            EXPECT_EQ(first, after) << qPrintable(where);
            EXPECT_EQ(contents(second), after) << qPrintable(where);
        } else if (QFile::exists(second)) {
            EXPECT_EQ(contents(second), after) << qPrintable(where);
        }
    };
    const int runs = timedSweep("whole files", tmp.path(), s);
    EXPECT_GT(runs, 4);
}

// ---- Packs ---------------------------------------------------------------------------

TEST(PowerCuts, APackIsTheOldVersionOrTheNewAndTheNewOnceInstalled) {
    QTemporaryDir tmp;
    const QByteArray key = QbCrypto::randomBytes(32);
    auto version = [](qint64 v) {
        test::PackBuilder pack(7, QStringLiteral("full"), v);
        pack.subject("Chemistry", "chemistry").topic(1, "Equations");
        for (qint64 q = 101; q <= 100 + v * 3; ++q) pack.simpleQuestion(q, QStringLiteral("Q%1").arg(q), {1});
        return test::installJob(pack);
    };
    test::PackBuilder delta(7, QStringLiteral("full"), 3);
    delta.deltaFrom(2).topic(1, "Equations").simpleQuestion(150, QStringLiteral("Q150"), {1});
    const PackInstaller::Job second = version(2), third = test::installJob(delta);
    const QString start = tmp.filePath("start");
    {
        PackStore store(QDir(start).filePath("packs"), key);
        test::installPack(store, version(1));
    }
    qint64 installed = 1;
    Sweep s;
    s.prepare = [&](const QString& root) { copyTree(start, root); };
    s.run = [&](const QString& root, const PowerCutDisk&) {
        installed = 1;
        PackStore store(QDir(root).filePath("packs"), key);
        try {
            test::installPack(store, second);
            installed = 2;
            test::installPack(store, third);
            installed = 3;
        } catch (const std::exception&) {
        }
        store.close();
    };
    s.check = [&](const QString& survivors, const QString& where) {
        expectIntact(survivors, {key}, where);
        PackStore store(QDir(survivors).filePath("packs"), key);
        const std::optional<qint64> found = store.version(7, QStringLiteral("full"));
        ASSERT_TRUE(found) << qPrintable(where);
        EXPECT_GE(*found, installed) << qPrintable(where);
        // Wholly that version: its questions and its meta agree.
        const qint64 questions = store.db(7, QStringLiteral("full"))->scalar("SELECT count(*) FROM questions").value_or(0);
        EXPECT_EQ(questions, *found == 3 ? 7 : *found * 3) << qPrintable(where);
    };
    // An install syncs a few times only (the new file is written without a
    // journal and made durable once), so every sync is a cut point.
    const int runs = timedSweep("pack install", tmp.filePath("sweep"), s);
    EXPECT_GT(runs, 4);
}

// ---- A student's session -------------------------------------------------------------

class SessionCuts : public ::testing::Test {
protected:
    void SetUp() override {
        test::PackBuilder pack(7);
        pack.subject("Chemistry", "chemistry").topic(1, "Equations");
        for (qint64 q = 101; q <= 103; ++q) pack.question(test::choiceQuestion(q, {1}));
        session.install({pack});
    }

    // Signs in once; `more` adds to the account before it closes. The
    // account folder is every run's starting folder.
    void startingAccount(const std::function<void(StudyApp&)>& more = {}) {
        StudyApp& app = session.signedIn();
        if (more) more(app);
        session.close(app);
    }

    std::unique_ptr<StudyApp> openApp(const QString& folder, Secrets& secrets) {
        StudyAppOptions options;
        options.serviceUrl = session.service.baseUrl().toString();
        options.clock = &session.clock;
        return std::make_unique<StudyApp>(
            folder, session.keystore, session.frames, []() -> QCoro::Task<void> { co_return; }, session.packFolder(),
            secrets, session.service.signingKey().publicKey, options);
    }

    static void closeQuietly(std::unique_ptr<StudyApp>& app) {
        if (!app) return;
        try {
            runTask(app->close());
        } catch (const std::exception&) {
        }
        app.reset();
    }

    // Opens the account at the run's root, signed in, and runs `calls` on it.
    // Then checks the survivors: every database intact, and `verify` on the
    // copy opened without a token (so nothing syncs). With `strict` false a
    // copy that does not open is left to `verify` to count.
    Sweep accountSweep(std::function<void(StudyApp&, const PowerCutDisk&)> calls,
                       std::function<void(StudyApp&, const QString& where)> verify, bool strict = true) {
        Sweep s;
        s.prepare = [this](const QString& root) { copyTree(session.accountFolder(), QDir(root).filePath("account")); };
        s.run = [this, calls](const QString& root, const PowerCutDisk& disk) {
            std::unique_ptr<StudyApp> app;
            try {
                app = openApp(QDir(root).filePath("account"), session.secrets);
                runTask(app->start());
                calls(*app, disk);
            } catch (const std::exception&) {
            }
            closeQuietly(app);
        };
        s.check = [this, verify, strict](const QString& survivors, const QString& where) {
            if (strict) expectIntact(survivors, {keyIn(session.secrets), keyIn(session.keystore)}, where);
            test::MemorySecrets noToken;
            noToken.values.insert("db_key", session.secrets.values.value("db_key"));
            std::unique_ptr<StudyApp> app = openApp(QDir(survivors).filePath("account"), noToken);
            try {
                runTask(app->start());
                verify(*app, where);
            } catch (const std::exception& e) {
                if (strict) ADD_FAILURE() << qPrintable(where) << ": the copy does not open: " << e.what();
            }
            closeQuietly(app);
        };
        return s;
    }

    StudySession session;
};

// ---- A practice sitting: finish, sync, close -------------------------------------------

class PracticeCuts : public SessionCuts {
protected:
    void SetUp() override {
        SessionCuts::SetUp();
        startingAccount();
    }

    void finishAndSync(StudyApp& app, const PowerCutDisk&) {
        finished.reset();
        Sitting sitting = *app.startPractice(StudySession::subject(app, 7));
        for (const qint64 id : sitting.questionIds) sitting.answerFor(id, 1, session.clock).chosenLabel = "B";
        attempted = sitting.id;
        app.finish(sitting);
        finished = sitting.id;
        runTask(app.sync());
    }

    bool inHistory(StudyApp& app) {
        for (const HistoryItem& item : app.history(50))
            if (item.id == attempted) return true;
        return false;
    }

    QString attempted;
    std::optional<QString> finished;
};

TEST_F(PracticeCuts, AFinishedSittingIsNeverLostAndNeverHalfThere) {
    Sweep s = accountSweep([this](StudyApp& app, const PowerCutDisk& disk) { finishAndSync(app, disk); },
                           [this](StudyApp& app, const QString& where) {
                               const bool kept = inHistory(app);
                               if (finished) {
                                   EXPECT_TRUE(kept) << qPrintable(where) << ": a finished sitting was lost";
                               }
                               // Its history and its answers go together (a
                               // synced sitting's answers leave with the sync).
                               if (!kept) {
                                   EXPECT_EQ(app.db()->db()
                                                 .scalar("SELECT count(*) FROM local_answers WHERE sitting_id = ?1",
                                                         attempted)
                                                 .value_or(0),
                                             0)
                                       << qPrintable(where);
                               }
                           });
    const int runs = timedSweep("practice finish, sync, close", session.path("sweep"), s);
    EXPECT_GT(runs, 10);
}

TEST_F(PracticeCuts, WithoutTheDurableLevelAFinishedSittingIsLost) {
    // SQLite's default level: the sweep must see the loss it allows, or it
    // could not catch it.
    SqliteSetup::setPowerSafeCommits(false);
    int lost = 0;
    Sweep s = accountSweep([this](StudyApp& app, const PowerCutDisk& disk) { finishAndSync(app, disk); },
                           [&](StudyApp& app, const QString&) {
                               if (finished && !inHistory(app)) ++lost;
                           },
                           false);
    sweep(session.path("sweep"), s);
    SqliteSetup::setPowerSafeCommits(true);
    EXPECT_GT(lost, 0);
}

// ---- A school hand-in ----------------------------------------------------------------------

TEST_F(SessionCuts, AHandInIsNeverLost) {
    test::FakeSchoolRoutes school(session.service);
    const QDateTime now = session.clock.nowUtc();
    const Json meta{{"uuid", "t-1"},
                    {"title", "Biology test"},
                    {"kind", "exam"},
                    {"teacher", "Mrs Bello"},
                    {"question_count", 1},
                    {"duration_minutes", 30},
                    {"opens_at", isoUtc(now.addSecs(-3600))},
                    {"closes_at", isoUtc(now.addSecs(3 * 3600))}};
    Json options = Json::array();
    for (const char* label : {"A", "B", "C"})
        options.push_back(Json{{"label", label}, {"body", label}, {"right", std::string(label) == "B"}});
    school.addTest(meta, Json::array({Json{{"uuid", "q-1"}, {"stem", "Which?"}, {"type", "single_choice"},
                                           {"marks", 1}, {"options", options}}}),
                   false);
    startingAccount();

    QString attempt;
    bool handedIn = false;
    Sweep s = accountSweep(
        [&](StudyApp& app, const PowerCutDisk& disk) {
            handedIn = false;
            Sitting sitting = app.startSchoolTest(*app.school().test("t-1"));
            attempt = sitting.id;
            sitting.answerFor(sitting.questionIds.value(0), 1, session.clock).chosenLabel = "B";
            app.submitExam(sitting);
            handedIn = true;
            test::waitUntil([&] { return disk.isCut() || app.school().pendingCount() == 0; });
        },
        [&](StudyApp& app, const QString& where) {
            bool waiting = false;
            for (const SchoolHandIn& h : app.school().waiting())
                if (h.id == attempt) {
                    waiting = true;
                    EXPECT_TRUE(h.json.contains("answers")) << qPrintable(where);
                }
            if (handedIn) {
                EXPECT_TRUE(waiting || school.handInsKept().contains(attempt))
                    << qPrintable(where) << ": a hand-in was lost";
            }
        });
    const int runs = timedSweep("school hand-in", session.path("sweep"), s);
    EXPECT_GT(runs, 4);
}

// ---- Saving a material ----------------------------------------------------------------------

TEST_F(SessionCuts, ASavedMaterialIsWholeOrNotSaved) {
    test::FakeMaterialRoutes routes(session.service);
    const QByteArray bytes = QByteArray("%PDF-1.4 ").append(QByteArray(6000, 'x'));
    SchoolMaterial m;
    m.uuid = "m-1";
    m.kind = "file";
    m.title = "Notes";
    MaterialFile file;
    file.name = "notes.pdf";
    file.size = bytes.size();
    file.sha256 = hexOf(bytes);
    m.file = file;
    routes.serveFile("m-1", bytes, "application/pdf");
    startingAccount([&](StudyApp& app) { app.materials().replace({m}); });

    bool saved = false;
    Sweep s = accountSweep(
        [&](StudyApp& app, const PowerCutDisk&) {
            saved = false;
            runTask(app.fetchMaterial(m));
            saved = true;
        },
        [&](StudyApp& app, const QString& where) {
            const std::optional<QString> path = app.materialFile(m);
            if (saved) {
                EXPECT_TRUE(path) << qPrintable(where) << ": a saved material was lost";
            }
            if (path) {
                EXPECT_EQ(hexOf(contents(*path)), file.sha256) << qPrintable(where) << ": a torn material";
            }
        });
    const int runs = timedSweep("saving a material", session.path("sweep"), s);
    EXPECT_GT(runs, 4);
}

// ---- A new account and its record ----------------------------------------------------------

TEST(PowerCuts, ANewAccountIsThereOnceSignedInAndOpensWheneverItsRecordIs) {
    test::AccountsEnv env;
    auto manager = [&](const QString& base) {
        AccountManagerOptions options;
        options.serviceUrl = env.serviceUrl();
        options.clock = &env.clock;
        options.nearby = [&env] { return env.searchNearby(); };
        return std::make_unique<AccountManager>(base, env.keystore, env.signingKey(), options);
    };
    auto closeQuietly = [](std::unique_ptr<AccountManager>& m) {
        try {
            if (m && m->studyApp()) runTask(m->studyApp()->close());
        } catch (const std::exception&) {
        }
        m.reset();
    };
    bool signedIn = false;
    Sweep s;
    s.prepare = [](const QString& root) { QDir().mkpath(root); };
    s.run = [&](const QString& root, const PowerCutDisk&) {
        signedIn = false;
        auto m = manager(QDir(root).filePath("Quillbrook"));
        try {
            runTask(m->start());
            runTask(m->signIn(QStringLiteral("ada"), QStringLiteral("secret"), true));
            signedIn = true;
        } catch (const std::exception&) {
        }
        closeQuietly(m);
    };
    s.check = [&](const QString& survivors, const QString& where) {
        const QByteArray deviceKey = keyIn(env.keystore);
        QList<QByteArray> keys{deviceKey};
        auto m = manager(QDir(survivors).filePath("Quillbrook"));
        try {
            runTask(m->start());
        } catch (const std::exception& e) {
            ADD_FAILURE() << qPrintable(where) << ": the copy does not start: " << e.what();
            closeQuietly(m);
            return;
        }
        const std::optional<AccountRecord> record = m->vault()->byKey(QStringLiteral("student:41"));
        if (signedIn) {
            EXPECT_TRUE(record) << qPrintable(where) << ": a new account was lost";
        }
        if (record) {
            // A remembered record opens its account at start.
            EXPECT_EQ(m->state(), AccountState::student) << qPrintable(where) << ": a record without its account";
            if (record->remembered && !record->keystore)
                if (const auto sealed = fromBase64(record->remembered->toLatin1()))
                    keys.append(QbCrypto::open(*sealed, deviceKey));
        }
        closeQuietly(m);
        expectIntact(survivors, keys, where);
    };
    const int runs = timedSweep("new account", env.tmp.filePath("sweep"), s, 10);
    EXPECT_GT(runs, 3);
}

// ---- The salvage of a damaged account --------------------------------------------------

// Ada's app.db was damaged where its outbox is listed, with five sittings in
// it that had not gone up; her session opens at start, its sync meets the
// damage and the manager salvages what still reads. The program is killed
// at each file event (or the power cut at each sync) of that start; after a
// restart and a sign-in, every one of the five reaches the service, once.
class SalvageCrashes : public ::testing::Test {
protected:
    void SetUp() override {
        for (int n = 1; n <= 5; ++n) ids << QStringLiteral("s-%1").arg(n);
        env.adaLeftWork(ids, "outbox_queued");
        start = env.tmp.filePath("start");
        copyTree(env.base, start);
    }

    std::unique_ptr<AccountManager> manager(const QString& root) {
        AccountManagerOptions options;
        options.serviceUrl = env.serviceUrl();
        options.clock = &env.clock;
        options.nearby = [this] { return env.searchNearby(); };
        options.wait = [](int) -> QCoro::Task<void> { co_return; };
        return std::make_unique<AccountManager>(QDir(root).filePath("Quillbrook"), env.keystore, env.signingKey(),
                                                options);
    }

    static void closeQuietly(std::unique_ptr<AccountManager>& m) {
        try {
            if (m) runTask(m->closeForExit());
        } catch (const std::exception&) {
        }
        m.reset();
        QCoreApplication::processEvents();
    }

    // Until the session that opened has synced, or has been closed for the
    // damage its sync met.
    static bool settled(AccountManager& m) {
        if (m.state() == AccountState::loading) return false;
        if (m.state() != AccountState::student) return true;
        return m.studyApp() && !m.studyApp()->syncRunning() && !m.studyApp()->damageFound();
    }

    // The crashed run: a start that salvages, on a fresh copy.
    void crashedRun(const QString& root, PowerCutDisk& disk) {
        auto m = manager(root);
        try {
            runTask(m->start());
            test::waitUntil([&] { return disk.isCut() || settled(*m); });
        } catch (const std::exception&) {
        }
        closeQuietly(m);
    }

    // After the restart and a sign-in, the service holds the five.
    void expectAllGoUp(const QString& survivors, const QString& where) {
        auto m = manager(survivors);
        try {
            runTask(m->start());
            ASSERT_TRUE(test::waitUntil([&] { return settled(*m); })) << qPrintable(where);
            // A session that opens on the damaged data is closed again when
            // its sync meets the damage; the student then signs in again.
            for (int signIns = 0; signIns < 3 && m->state() != AccountState::student; ++signIns) {
                runTask(m->signIn(QStringLiteral("ada"), QStringLiteral("secret"), true));
                ASSERT_TRUE(test::waitUntil([&] { return settled(*m); })) << qPrintable(where);
            }
            ASSERT_EQ(m->state(), AccountState::student) << qPrintable(where) << " " << qPrintable(m->reason().value_or(""));
            EXPECT_EQ(m->studyApp()->pendingCount(), 0) << qPrintable(where);
        } catch (const std::exception& e) {
            ADD_FAILURE() << qPrintable(where) << ": " << e.what();
        }
        closeQuietly(m);
        EXPECT_EQ(QStringList(env.routes->sittings().keys()), ids) << qPrintable(where);
    }

    // Runs the crash at point 1, 2, ... until a run ends before it; returns
    // the number of runs.
    int sweep(bool kill) {
        int runs = 0;
        for (int point = 1; point <= 5000; ++point) {
            ++runs;
            env.routes = std::make_unique<test::FakeStudyRoutes>(env.service);
            const QString root = env.tmp.filePath(QStringLiteral("run-%1").arg(point));
            copyTree(start, QDir(root).filePath("Quillbrook"));
            auto disk = std::make_unique<PowerCutDisk>(root);
            if (kill) disk->killAt(point);
            else disk->cutAt(point);
            crashedRun(root, *disk);
            const bool crashed = disk->isCut();
            const QString survivors = env.tmp.filePath(QStringLiteral("after-%1").arg(point));
            if (kill) disk->surviveKill(survivors);
            else disk->survive(survivors);
            disk.reset();
            const QString where = QStringLiteral("%1 at %2").arg(kill ? "killed" : "cut").arg(point);
            expectAllGoUp(survivors, where);
            QDir(root).removeRecursively();
            QDir(survivors).removeRecursively();
            if (::testing::Test::HasFailure() || !crashed) break;
        }
        return runs;
    }

    // The sweep, with its figures in the log.
    int timedSweep(bool kill) {
        QElapsedTimer timer;
        timer.start();
        const int runs = sweep(kill);
        qInfo("salvage, %s: %d runs, %lld ms", kill ? "kills" : "power cuts", runs, timer.elapsed());
        return runs;
    }

    test::AccountsEnv env;
    QStringList ids;
    QString start;
};

TEST_F(SalvageCrashes, AKillAtAnyFileEventLosesNoSittingThatRead) { EXPECT_GT(timedSweep(true), 20); }

TEST_F(SalvageCrashes, APowerCutAtAnySyncLosesNoSittingThatRead) { EXPECT_GT(timedSweep(false), 5); }

} // namespace
} // namespace qb
