// zx_demodata: fills a Rivadivir.dbs with demo objects, meters, readings and contacts.
//   zx_demodata --objects N --meters M --years Y [--readings-per-meter R] <path-to-Rivadivir.dbs>

#include "demo_data.h"
#include "platform/message_seam.h"
#include "store/database.h"
#include "store/schema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

namespace {

// Messages of the store (for example a file that is no database) go to the terminal.
class StderrPresenter : public zx::MessagePresenter
{
public:
    // Prints the caption for the message kind and the text to stderr, then returns BtnOk without
    // waiting for any input.
    zx::MsgButton present(const zx::MessageRequest &r) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(zx::dialogCaption(r.kind)), qPrintable(r.text));
        return zx::BtnOk;
    }
    zx::MsgButton presentUpdate(const zx::UpdateMessageRequest &r) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(r.text));
        return zx::BtnOk;
    }
};

// Leaves *out unchanged when the option is absent, so the default in DemoDataOptions stays. It
// returns false after printing a hint when the value is not an integer or is below minimum: with
// minimum 1, "--years 0" fails, while "--objects 0" passes with minimum 0.
bool readCount(const QCommandLineParser &parser, const QString &name, int minimum, int *out)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < minimum) {
        std::fprintf(stderr, "--%s needs a whole number of at least %d\n", qPrintable(name), minimum);
        return false;
    }
    *out = value;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zx_demodata"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes demo data into a Rivadivir database (created when missing)."));
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("objects"), QStringLiteral("Number of objects (default 3)."), QStringLiteral("N")});
    parser.addOption({QStringLiteral("meters"), QStringLiteral("Number of meters (default 10)."), QStringLiteral("M")});
    parser.addOption(
        {QStringLiteral("years"), QStringLiteral("Years of readings per meter (default 2)."), QStringLiteral("Y")});
    parser.addOption({QStringLiteral("readings-per-meter"),
                      QStringLiteral("Fixed number of readings per meter instead of the years."), QStringLiteral("R")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Random seed (default fixed)."), QStringLiteral("S")});
    parser.addPositionalArgument(QStringLiteral("database"), QStringLiteral("Path of Rivadivir.dbs."));
    parser.process(app);

    const QStringList files = parser.positionalArguments();
    // Zero paths or more than one path print the help text. Usage errors exit with 2 and database
    // failures with 1.
    if (files.size() != 1) {
        std::fprintf(stderr, "Exactly one database path is needed.\n\n%s", qPrintable(parser.helpText()));
        return 2;
    }

    zx::DemoDataOptions options;
    // The seed goes through readCount as an int with a minimum of 0, so only seeds up to INT_MAX
    // can be given. The default 20240601 fits and is converted back to quint32 below.
    int seed = int(options.seed);
    // The || chain stops at the first bad option, so only that option's message is printed.
    if (!readCount(parser, QStringLiteral("objects"), 0, &options.objects) ||
        !readCount(parser, QStringLiteral("meters"), 0, &options.meters) ||
        !readCount(parser, QStringLiteral("years"), 1, &options.years) ||
        !readCount(parser, QStringLiteral("readings-per-meter"), 1, &options.readingsPerMeter) ||
        !readCount(parser, QStringLiteral("seed"), 0, &seed))
        return 2;
    options.seed = quint32(seed);

    // Static, so the pointer handed to setMessagePresenter stays valid until the program ends.
    static StderrPresenter presenter;
    zx::setMessagePresenter(&presenter);

    const QString path = files.constFirst();
    // Creates the parent folder first, so a database path in a new directory can still be opened
    // and created.
    QDir().mkpath(QFileInfo(path).absolutePath());
    zx::Database db;
    if (!zx::openProgramDatabase(db, path).opened)
        return 1;

    QElapsedTimer timer;
    // Started after the database is opened, so the printed seconds cover only writeDemoData.
    timer.start();
    try {
        const zx::DemoDataSummary s = zx::writeDemoData(db, options);
        std::printf("%s: %d objects, %d meters, %d readings, %d contacts (%.1f s)\n", qPrintable(path), s.objects,
                    s.meters, s.readings, s.contacts, double(timer.elapsed()) / 1000.0);
    } catch (const zx::DbError &e) {
        // writeDemoData throws DbError before anything is added, so the database is left as it
        // was.
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
