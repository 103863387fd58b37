// SPDX-License-Identifier: GPL-3.0-or-later
// The menu "Archiv" in the main window over a real file archive in a
// folder of the test's own: the demo survey with its pipeline data added,
// stored exactly as `assess --json --rows` judges it, listed, opened as an
// unnamed survey, reported, refused as a duplicate; a cancelled add leaves
// nothing; the options never show a password.
#include "archiveoptionsdlg.h"
#include "archivesession.h"
#include "archivewnd.h"
#include "framefixture.h"
#include "location.h"
#include "recentfiles.h"
#include "store.h"
#include "trendui/trendwnd.h"
#include "views/curvepane.h"

#include "archive/digfinding.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

class CScriptedSeam : public CUiSeam {
public:
    QString OpenFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override
    {
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QString SaveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override
    {
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    QMessageBox::StandardButton Question(QWidget*, const QString& text, QMessageBox::StandardButtons,
                                         QMessageBox::StandardButton) override
    {
        questions << text;
        return QMessageBox::Cancel;
    }
    void Message(QWidget*, const QString& text, QMessageBox::Icon) override { messages << text; }
    bool OpenFile(const QString&) override { return true; }
    QStringList openAnswers, saveAnswers, questions, messages;
};

// Cancels the archive's progress dialog the moment it is shown, before its
// work has written its first part.
class CCancelAtOnce : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dlg = qobject_cast<QProgressDialog*>(watched)) {
                ++cancelled;
                dlg->findChild<QPushButton*>()->click();
            }
        return false;
    }
    int cancelled = 0;
};

// Saves a picture of a window for looking at it, when asked to.
void Grab(QWidget& w, const char* name)
{
    const QByteArray dir = qgetenv("TRES_LOOK_DIR");
    if (!dir.isEmpty()) w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
}

QPushButton* Button(QWidget* w, const QString& text)
{
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

const QString kSurvey = QStringLiteral(SAMPLES "/demo.tsd");
const QString kPipeline = QStringLiteral(SAMPLES "/demo-leitung.geojson");

} // namespace

class TestArchive : public QObject, protected CFrameFixture<CScriptedSeam> {
    Q_OBJECT
private slots:
    void init() { InitFrame(); }
    void cleanup() { CleanupFrame(); }

    void cancelledAddLeavesNothing();
    void addListOpenReportAndRefuseDuplicate();
    void aDateTheHeaderLacksIsAskedFor();
    void optionsNeverShowAPassword();
    void trendEarlierCurvesAndADigFinding();

private:
    CMainFrame& OpenDemo()
    {
        CMainFrame& f = Frame();
        if (!f.OpenDocumentFile(kSurvey)) qWarning("demo not opened");
        m_seam.openAnswers << kPipeline;
        f.Action(CMainFrame::ID_PIPELINE_OPEN)->trigger();
        return f;
    }
};

void TestArchive::cancelledAddLeavesNothing()
{
    const QString team = m_files.filePath(QStringLiteral("team.gpkg"));
    CTresApp::Settings()->setValue(QStringLiteral("Archiv/Ort"), team);
    CMainFrame& f = OpenDemo();
    QCOMPARE(f.Archive().Location(), team.toStdString());
    CCancelAtOnce cancel;
    qApp->installEventFilter(&cancel);
    f.Action(CMainFrame::ID_ARCHIVE_ADD)->trigger();
    qApp->removeEventFilter(&cancel);
    QCOMPARE(cancel.cancelled, 1);
    QCOMPARE(m_seam.messages.value(0), QString::fromUtf8("Abgebrochen: nichts wurde ins Archiv geschrieben."));
    const auto archive = tresarchive::OpenArchive(team.toStdString(), false);
    QVERIFY(archive->List().empty());
    QVERIFY(archive->Log().empty());
    QString found;
    QVERIFY(CArchiveSession::Check(nullptr, team.toStdString(), found));
    QVERIFY2(found.contains(QStringLiteral("0 Leitungen, 0 Messungen")), qPrintable(found));
}

void TestArchive::addListOpenReportAndRefuseDuplicate()
{
    CMainFrame& f = OpenDemo();
    QVERIFY(f.Pipeline().Binding());
    f.Action(CMainFrame::ID_ARCHIVE_ADD)->trigger();
    QCOMPARE(m_seam.questions.size(), 0);
    QCOMPARE(m_seam.messages.size(), 1);
    QVERIFY2(m_seam.messages[0].startsWith(QStringLiteral("Messung 1: demo.tsd (Leitung Gasleitung")),
             qPrintable(m_seam.messages[0]));

    // Stored as the tool judges the same file with the same words, and
    // the words kept are the ones that give that judgement.
    const auto archive = tresarchive::OpenArchive(tresarchive::DefaultArchivePath(), false);
    const tresarchive::SStoredSurvey stored = archive->Survey(1);
    QProcess tool;
    tool.start(QStringLiteral(TRESMON_TOOL), {QStringLiteral("assess"), kSurvey, QStringLiteral("--json"),
                                              QStringLiteral("--rows"), QStringLiteral("--pipeline"), kPipeline});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(QString::fromStdString(stored.assessmentJson), QString::fromUtf8(tool.readAllStandardOutput()));
    QCOMPARE(QString::fromStdString(stored.options), QStringLiteral("[\"--pipeline\",\"%1\"]").arg(kPipeline));
    QFile original(kSurvey);
    QVERIFY(original.open(QIODevice::ReadOnly));
    QVERIFY(stored.bytes == original.readAll().toStdString());

    f.Action(CMainFrame::ID_ARCHIVE_OPEN)->trigger();
    CArchiveWnd* wnd = f.ArchiveWindow();
    QVERIFY(wnd && wnd->isVisible());
    QCOMPARE(wnd->List()->topLevelItemCount(), 1);
    const QTreeWidgetItem* row = wnd->List()->topLevelItem(0)->child(0);
    QVERIFY(row);
    QCOMPARE(row->text(0), QStringLiteral("12.05.2025"));
    QCOMPARE(row->text(1), QStringLiteral("demo.tsd"));
    QCOMPARE(wnd->SelectedSurvey(), 1LL);
    Grab(*wnd, "archive-window.png");
    if (QMenu* menu = f.findChild<QMenu*>(QStringLiteral("archiveMenu"));
        menu && qEnvironmentVariableIsSet("TRES_LOOK_DIR")) {
        menu->popup(f.mapToGlobal(QPoint(200, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        Grab(*menu, "archive-menu.png");
        menu->hide();
    }

    // "Bericht": the stored survey under its stored words and revision.
    const QString pdf = m_files.filePath(QStringLiteral("bericht.pdf"));
    m_seam.saveAnswers << pdf;
    Button(wnd, QStringLiteral("Bericht"))->click();
    QFile report(pdf);
    QVERIFY2(report.open(QIODevice::ReadOnly), qPrintable(m_seam.messages.join(QLatin1Char('\n'))));
    QVERIFY(report.read(5) == "%PDF-");

    Button(wnd, QStringLiteral("Als Vergleich"))->click();
    QVERIFY(f.Comparison().IsLoaded() && !f.Comparison().IsNative());
    QCOMPARE(f.Session().ComparisonName(), QStringLiteral("demo.tsd"));

    // "Öffnen": the same rows as a survey without a name, tied to the
    // pipeline data as the archive keeps them, not to whatever is loaded.
    const int rows = m_doc->GetRowCount();
    f.OnPipelineClose();
    Button(wnd, QString::fromUtf8("Öffnen"))->click();
    QCOMPARE(m_doc->GetRowCount(), rows);
    QCOMPARE(f.Pipeline().Path(), QString::fromUtf8("Leitungsdaten der Messung Nr. 1 im Archiv"));
    QVERIFY(f.Pipeline().Binding());
    QVERIFY(m_doc->GetPathName().empty());
    QVERIFY(!RecentFiles().contains(QStringLiteral("demo.tsd")));
    QVERIFY(!m_doc->IsModified());
    // Without a file it is saved first, which the user declines here.
    f.Action(CMainFrame::ID_ARCHIVE_ADD)->trigger();
    QCOMPARE(m_seam.questions.size(), 1);

    QVERIFY(f.OpenDocumentFile(kSurvey));
    m_seam.messages.clear();
    f.Action(CMainFrame::ID_ARCHIVE_ADD)->trigger();
    QCOMPARE(m_seam.messages.size(), 1);
    QVERIFY2(m_seam.messages[0].startsWith(QStringLiteral("Die Messung ist bereits im Archiv (Nr. 1, hinzugefügt am ")),
             qPrintable(m_seam.messages[0]));
    QCOMPARE(archive->List().at(0).surveys.size(), size_t(1));
}

void TestArchive::aDateTheHeaderLacksIsAskedFor()
{
    const QString archivePath = m_files.filePath(QStringLiteral("datum.gpkg"));
    CTresApp::Settings()->setValue(QStringLiteral("Archiv/Ort"), archivePath);
    const QString survey = m_files.filePath(QStringLiteral("ohne-datum.tsd"));
    {
        QFile out(survey);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("[Kopfdaten]\r\nim Mai\r\n-850 mV\r\nNord\r\n42\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n[Messdaten]\r\n");
        for (int m = 0; m <= 200; m += 10) out.write(QByteArray::number(m) + ";-1.10;-0.90;3;1;3;1;\r\n");
    }
    CMainFrame& f = Frame();
    QVERIFY(f.OpenDocumentFile(survey));
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (QWidget* dlg = QApplication::activeModalWidget();
            dlg && dlg->objectName() == QStringLiteral("surveyDate")) {
            dlg->findChild<QDateEdit*>()->setDate(QDate(2024, 9, 30));
            static_cast<QDialog*>(dlg)->accept();
        }
    });
    answer.start(20);
    f.Action(CMainFrame::ID_ARCHIVE_ADD)->trigger();
    answer.stop();
    QCOMPARE(m_seam.messages.size(), 1);
    QVERIFY2(m_seam.messages[0].contains(QStringLiteral("Datum 30.09.2024")), qPrintable(m_seam.messages[0]));
    QCOMPARE(tresarchive::OpenArchive(archivePath.toStdString(), false)->List().at(0).surveys.at(0).date,
             std::string("2024-09-30"));
}

void TestArchive::optionsNeverShowAPassword()
{
    const std::string secret = "postgresql://engineer:geheim@db.example/archiv";
    CArchiveOptionsDlg dlg(nullptr, secret);
    dlg.show();
    Grab(dlg, "archive-options.png");
    QVERIFY(!dlg.Field()->text().contains(QStringLiteral("geheim")));
    QCOMPARE(dlg.Location(), secret);
    dlg.Field()->setText(QStringLiteral("  "));
    QVERIFY(dlg.Location().empty());
}

int main(int argc, char** argv)
{
    // The settings and the default archive in folders of the test's own.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    // A picture run may name a screen of its own (offscreen:configfile=…).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    CTresApp app(argc, argv);
    TestArchive test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_archive.moc"

// Two years of the demo pipeline archived through the menu: "Verlauf…"
// compares them with the shown survey's column, "Frühere Messungen
// einblenden" draws the earlier one behind the potential curves, and a dig
// finding at a defect of the dig list joins the archive's trail.
void TestArchive::trendEarlierCurvesAndADigFinding()
{
    const QString team = m_files.filePath(QStringLiteral("verlauf.gpkg"));
    CTresApp::Settings()->setValue(QStringLiteral("Archiv/Ort"), team);
    CMainFrame& f = Frame();
    for (const QString& survey : {QStringLiteral(SAMPLES "/earlier-year.tsd"), kSurvey}) {
        QVERIFY(f.OpenDocumentFile(survey));
        m_seam.openAnswers << kPipeline;
        f.Action(CMainFrame::ID_PIPELINE_OPEN)->trigger();
        f.Action(CMainFrame::ID_ARCHIVE_ADD)->trigger();
    }
    QCOMPARE(tresarchive::OpenArchive(team.toStdString(), false)->List().at(0).surveys.size(), size_t{2});

    f.Action(CMainFrame::ID_ARCHIVE_TREND)->trigger();
    CTrendWnd* trend = f.TrendWindow();
    QVERIFY(trend && trend->isVisible());
    QCOMPARE(trend->Trend().surveys.size(), size_t{2});
    auto* tracks = qobject_cast<QTableWidget*>(trend->Tabs()->widget(0));
    QVERIFY(tracks && tracks->rowCount() > 0);
    QVERIFY(tracks->horizontalHeaderItem(2)->text().contains(QStringLiteral("12.05.2025")));
    Grab(*trend, "verlauf.png");

    f.Action(CMainFrame::ID_VIEW_EARLIER)->trigger();
    const std::vector<SEarlierCurve>& earlier = f.LowerPane()->Earlier();
    QCOMPARE(earlier.size(), size_t{1});
    QCOMPARE(earlier[0].label, std::string("14.05.2024"));
    QVERIFY(earlier[0].points.size() > 2000);
    QVERIFY(f.Action(CMainFrame::ID_VIEW_EARLIER)->isChecked());
    Grab(f, "earlier-curves.png");

    const int row = f.Session().Verdict()->defects.at(0).row;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (QWidget* dlg = QApplication::activeModalWidget();
            dlg && dlg->objectName() == QStringLiteral("digFinding")) {
            dlg->findChild<QDateEdit*>()->setDate(QDate(2025, 9, 1));
            dlg->findChild<QPlainTextEdit*>()->setPlainText(QString::fromUtf8("Umhüllungsschaden 2 cm²"));
            dlg->findChild<QCheckBox*>()->setChecked(true);
            static_cast<QDialog*>(dlg)->accept();
        }
    });
    answer.start(20);
    f.OnDigFinding(row);
    answer.stop();
    const auto archive = tresarchive::OpenArchive(team.toStdString(), false);
    const auto findings = tresarchive::DigFindings(*archive, archive->List().at(0).id);
    QCOMPARE(findings.size(), size_t{1});
    QCOMPARE(findings[0].row, row);
    QCOMPARE(findings[0].finding, std::string("Umhüllungsschaden 2 cm²"));
    QVERIFY(findings[0].repaired);

    // Another survey: the earlier curves were its pipeline's, not this one's.
    f.OnFileNew();
    QVERIFY(f.LowerPane()->Earlier().empty());
}
