#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace zxtest {

// A fresh HOME for one test: documents, config and runtime folders all live below it, and the
// previous environment is restored when the object goes away.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString documentsDir() const; // $HOME/Documents
    QString configDir() const;    // $HOME/.config
    QString runtimeDir() const;   // $HOME/run (mode 0700)
    // The program's data folder and database path below documentsDir().
    QString dataFolder() const { return documentsDir() + QStringLiteral("/Zaehlix/"); }
    QString databasePath() const { return dataFolder() + QStringLiteral("Rivadivir.dbs"); }
    QString settingsPath() const { return configDir() + QStringLiteral("/Zaehlix/Rivadivir.ini"); }

private:
    QTemporaryDir m_dir;
    struct Saved
    {
        const char *name;
        QByteArray value;
        bool was_set;
    };
    Saved m_saved[5];
};

} // namespace zxtest
