#include "store/database.h"

#include "platform/codepage.h"
#include "store/read_ahead_files.h"

#include <QFile>

#include <sqlite3.h>

#include <limits>
#include <utility>

namespace zx {

namespace {

QString joinMessage(const QString &step, const QString &reason)
{
    return reason.isEmpty() ? step : step + QStringLiteral(": ") + reason;
}

// SQLite's messages are ASCII apart from quoted statement text, which we sent as Windows-1252.
QString sqliteMessage(sqlite3 *db)
{
    return db ? fromAnsi(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// True when the bytes are ASCII and spell exactly the text (ASCII reads the same in every code page).
bool sameAsciiText(const QString &text, const char *bytes, int size)
{
    if (text.size() != size)
        return false;
    const QChar *chars = text.constData();
    for (int i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80 || chars[i].unicode() != b)
            return false;
    }
    return true;
}

bool isDeclaredInteger(const char *declared)
{
    return declared && QByteArrayView(declared).trimmed().compare("INTEGER", Qt::CaseInsensitive) == 0;
}

} // namespace

// --- DbError ---------------------------------------------------------------------------------

DbError::DbError(const QString &step, const QString &reason, int code)
    : std::runtime_error(joinMessage(step, reason).toStdString()), m_step(step), m_reason(reason), m_code(code)
{
}

QString DbError::message() const
{
    return joinMessage(m_step, m_reason);
}

// --- QueryResult -----------------------------------------------------------------------------

void QueryResult::next()
{
    if (m_current < m_rows)
        ++m_current;
}

int QueryResult::fieldIndex(const QString &name) const
{
    if (m_rows == 0)
        throw DbError(QStringLiteral("Feld suchen"),
                      QStringLiteral("Das Ergebnis enthält keine Zeilen (Feld \"%1\")").arg(name));
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw DbError(QStringLiteral("Feld suchen"), QStringLiteral("Feld \"%1\" nicht gefunden").arg(name));
}

void QueryResult::checkCell(int index) const
{
    if (atEnd())
        throw DbError(QStringLiteral("Feld lesen"), QStringLiteral("Keine aktuelle Zeile"));
    if (index < 0 || index >= m_names.size())
        throw DbError(QStringLiteral("Feld lesen"),
                      QStringLiteral("Feldnummer %1 außerhalb des Ergebnisses").arg(index));
}

QString QueryResult::fieldAsText(int index) const
{
    checkCell(index);
    return m_cells[size_t(m_current * m_names.size() + index)];
}

bool QueryResult::isNull(int index) const
{
    checkCell(index);
    return m_nulls[size_t(m_current * m_names.size() + index)];
}

// --- column kinds ----------------------------------------------------------------------------

namespace {

// How each column of a statement comes back as text: a column declared INTEGER as its digits,
// a computed column (no declared type) by the kind of its value in the first row.
struct ColumnKinds
{
    QStringList names;
    std::vector<char> integerKind;
    std::vector<char> declared;

    explicit ColumnKinds(sqlite3_stmt *stmt)
    {
        const int columns = sqlite3_column_count(stmt);
        integerKind.assign(size_t(columns), 0);
        declared.assign(size_t(columns), 0);
        for (int c = 0; c < columns; ++c) {
            names << fromAnsi(sqlite3_column_name(stmt, c));
            const char *type = sqlite3_column_decltype(stmt, c);
            declared[size_t(c)] = type != nullptr;
            integerKind[size_t(c)] = isDeclaredInteger(type);
        }
    }
    // Called with the first row as the statement's current row.
    void settleComputed(sqlite3_stmt *stmt)
    {
        for (size_t c = 0; c < declared.size(); ++c)
            if (!declared[c])
                integerKind[c] = sqlite3_column_type(stmt, int(c)) == SQLITE_INTEGER;
    }
};

} // namespace

// --- QueryRow --------------------------------------------------------------------------------

int QueryRow::columnCount() const
{
    return int(m_names.size());
}

int QueryRow::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw DbError(QStringLiteral("Feld suchen"), QStringLiteral("Feld \"%1\" nicht gefunden").arg(name));
}

void QueryRow::checkIndex(int index) const
{
    if (index < 0 || index >= m_names.size())
        throw DbError(QStringLiteral("Feld lesen"),
                      QStringLiteral("Feldnummer %1 außerhalb des Ergebnisses").arg(index));
}

QString QueryRow::fieldAsText(int index) const
{
    checkIndex(index);
    const int type = sqlite3_column_type(m_stmt, index);
    if (type == SQLITE_NULL)
        return QLatin1String("");
    if (m_integerKind[size_t(index)])
        return QString::number(sqlite3_column_int64(m_stmt, index));
    const auto *bytes = type == SQLITE_BLOB ? static_cast<const char *>(sqlite3_column_blob(m_stmt, index))
                                            : reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
    return fromAnsi(QByteArrayView(bytes, sqlite3_column_bytes(m_stmt, index)));
}

QByteArrayView QueryRow::rawBytes(int index) const
{
    checkIndex(index);
    const auto *bytes = sqlite3_column_type(m_stmt, index) == SQLITE_BLOB
                            ? static_cast<const char *>(sqlite3_column_blob(m_stmt, index))
                            : reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
    return QByteArrayView(bytes, bytes ? sqlite3_column_bytes(m_stmt, index) : 0);
}

int QueryRow::rawType(int index) const
{
    checkIndex(index);
    return sqlite3_column_type(m_stmt, index);
}

bool QueryRow::isIntegerKind(int index) const
{
    checkIndex(index);
    return m_integerKind[size_t(index)];
}

bool QueryRow::isNull(int index) const
{
    checkIndex(index);
    return sqlite3_column_type(m_stmt, index) == SQLITE_NULL;
}

// --- Database --------------------------------------------------------------------------------

struct Database::Statement
{
    sqlite3_stmt *stmt = nullptr;
    Statement() = default;
    explicit Statement(sqlite3_stmt *s) : stmt(s) {}
    Statement(Statement &&o) noexcept : stmt(std::exchange(o.stmt, nullptr)) {}
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    Statement &operator=(Statement &&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
};

Database::~Database()
{
    close();
}

Database::Database(Database &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_path(std::exchange(other.m_path, QString())), m_mode(other.m_mode)
{
}

Database &Database::operator=(Database &&other) noexcept
{
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
        m_path = std::exchange(other.m_path, QString());
        m_mode = other.m_mode;
    }
    return *this;
}

void Database::open(const QString &path, OpenMode mode)
{
    close();
    const QString step = QStringLiteral("Datenbank öffnen");
    sqlite3 *db = nullptr;
    // A connection is used by one thread at a time (the one that opened it, or one it was handed
    // to): SQLite need not lock it around every call.
    // A connection that only reads mostly walks whole tables: it reads the file in larger blocks.
    int rc = sqlite3_open_v2(
        path.toUtf8().constData(), &db,
        (mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
            SQLITE_OPEN_NOMUTEX,
        mode == OpenMode::ReadOnly ? readAheadFileLayer() : nullptr);
    if (rc == SQLITE_OK) {
        // The wait for a lock covers this first read too: a save in another program must not
        // make the open fail.
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // SQLite reads the file header only at the first statement; read the catalogue now so that
        // a file that is no database is refused here. Reading never writes to the file.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        const QString reason = sqliteMessage(db);
        sqlite3_close_v2(db);
        throw DbError(step, reason, rc);
    }
    // No memory-mapped reads: a file that another program shortens while it is open (a backup
    // copied over it, a sync tool) would end the process with SIGBUS; plain reads give an error.
    sqlite3_exec(db, "PRAGMA mmap_size = 0", nullptr, nullptr, nullptr);
    // The reminder reads the same file at log-on, and a backup copy may read it too: a lock held
    // for a moment must not fail a save (the wait set above). A lock that lasts longer fails with
    // "database is locked".
    m_db = db;
    m_path = path;
    m_mode = mode;
}

void Database::close()
{
    if (!m_db)
        return;
    if (inTransaction())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_path.clear();
}

void Database::requireOpen(const char *step) const
{
    if (!m_db)
        throw DbError(QString::fromUtf8(step), QStringLiteral("Die Datenbank ist nicht geöffnet"));
}

void Database::fail(const QString &step, int code) const
{
    throw DbError(step, sqliteMessage(m_db), code);
}

Database::Statement Database::prepare(const QString &sql, const QVariantList &params)
{
    requireOpen("Anweisung vorbereiten");
    const QByteArray text = toAnsi(sql);
    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &raw, &tail);
    Statement st(raw);
    if (rc != SQLITE_OK)
        fail(QStringLiteral("Anweisung vorbereiten"), rc);
    // One statement per call keeps the parameters unambiguous.
    if (tail && !QByteArrayView(tail, text.constData() + text.size() - tail).trimmed().isEmpty())
        throw DbError(QStringLiteral("Anweisung vorbereiten"), QStringLiteral("Mehr als eine Anweisung"));

    const int expected = raw ? sqlite3_bind_parameter_count(raw) : 0;
    if (expected != params.size())
        throw DbError(QStringLiteral("Parameter binden"),
                      QStringLiteral("%1 Parameter erwartet, %2 übergeben").arg(expected).arg(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params.at(i);
        const int pos = i + 1;
        int brc = SQLITE_OK;
        switch (v.metaType().id()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            brc = sqlite3_bind_null(raw, pos);
            break;
        case QMetaType::QString: {
            const QByteArray bytes = toAnsi(v.toString());
            brc = sqlite3_bind_text(raw, pos, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            brc = sqlite3_bind_blob(raw, pos, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::Bool:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
            brc = sqlite3_bind_int64(raw, pos, v.toLongLong());
            break;
        case QMetaType::ULong:
        case QMetaType::ULongLong: {
            bool ok = false;
            const qlonglong n = v.toLongLong(&ok); // fails above the signed range
            if (!ok || v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                throw DbError(QStringLiteral("Parameter binden"), QStringLiteral("Parameter %1 ist zu groß").arg(pos));
            brc = sqlite3_bind_int64(raw, pos, n);
            break;
        }
        case QMetaType::Double:
        case QMetaType::Float:
            brc = sqlite3_bind_double(raw, pos, v.toDouble());
            break;
        default:
            throw DbError(QStringLiteral("Parameter binden"),
                          QStringLiteral("Parameter %1 hat einen nicht unterstützten Typ (%2)")
                              .arg(pos)
                              .arg(QString::fromLatin1(v.metaType().name())));
        }
        if (brc != SQLITE_OK)
            fail(QStringLiteral("Parameter binden"), brc);
    }
    return st;
}

void Database::execute(const QString &sql, const QVariantList &params)
{
    Statement st = prepare(sql, params);
    if (!st.stmt)
        return; // only blanks or comments
    const int rc = sqlite3_step(st.stmt);
    if (rc == SQLITE_ROW)
        throw DbError(QStringLiteral("Anweisung ausführen"), QStringLiteral("Die Anweisung liefert Zeilen"), rc);
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("Anweisung ausführen"), rc);
}

QueryResult Database::query(const QString &sql, const QVariantList &params)
{
    Statement st = prepare(sql, params);
    QueryResult result;
    if (!st.stmt)
        return result;
    ColumnKinds kinds(st.stmt);
    result.m_names = kinds.names;
    const int columns = int(kinds.names.size());
    const std::vector<char> &integerKind = kinds.integerKind;

    int rc;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
        if (result.m_rows == 0)
            kinds.settleComputed(st.stmt);
        for (int c = 0; c < columns; ++c) {
            const int type = sqlite3_column_type(st.stmt, c);
            if (type == SQLITE_NULL) {
                result.m_cells.emplace_back(QLatin1String(""));
                result.m_nulls.push_back(true);
            } else if (integerKind[size_t(c)]) {
                result.m_cells.push_back(QString::number(sqlite3_column_int64(st.stmt, c)));
                result.m_nulls.push_back(false);
            } else {
                const auto *bytes = type == SQLITE_BLOB
                                        ? static_cast<const char *>(sqlite3_column_blob(st.stmt, c))
                                        : reinterpret_cast<const char *>(sqlite3_column_text(st.stmt, c));
                const int size = sqlite3_column_bytes(st.stmt, c);
                // A join repeats the joined record's values in every row: share the text of the
                // row above instead of converting and keeping another copy of it.
                if (result.m_rows > 0) {
                    const size_t above = size_t((result.m_rows - 1) * columns + c);
                    if (!result.m_nulls[above] && sameAsciiText(result.m_cells[above], bytes, size)) {
                        result.m_cells.push_back(result.m_cells[above]);
                        result.m_nulls.push_back(false);
                        continue;
                    }
                }
                result.m_cells.push_back(fromAnsi(QByteArrayView(bytes, size)));
                result.m_nulls.push_back(false);
            }
        }
        ++result.m_rows;
    }
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("Abfrage lesen"), rc);
    return result;
}

void Database::forEachRow(const QString &sql, const QVariantList &params,
                          const std::function<void(const QueryRow &)> &visit)
{
    Statement st = prepare(sql, params);
    if (!st.stmt)
        return;
    ColumnKinds kinds(st.stmt);
    const QueryRow row(st.stmt, kinds.names, kinds.integerKind);
    bool first = true;
    int rc;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
        if (first) {
            kinds.settleComputed(st.stmt);
            first = false;
        }
        visit(row);
    }
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("Abfrage lesen"), rc);
}

void Database::limitPageCache(int kibibytes)
{
    requireOpen("Zwischenspeicher begrenzen");
    const QByteArray sql = "PRAGMA cache_size = -" + QByteArray::number(std::max(kibibytes, 1));
    const int rc = sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(QStringLiteral("Zwischenspeicher begrenzen"), rc);
}

bool Database::tableExists(const QString &name)
{
    const QueryResult r = query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {name});
    return r.rowCount() > 0;
}

void Database::beginTransaction()
{
    requireOpen("Transaktion beginnen");
    if (inTransaction())
        throw DbError(QStringLiteral("Transaktion beginnen"), QStringLiteral("Es ist bereits eine Transaktion offen"));
    // SQLite opens a write-protected file read-only and keeps it so. Once the user has lifted the
    // protection, the next save must work without a restart: open the file again for writing.
    // The old connection stays when the file cannot be opened again.
    if (m_mode == OpenMode::ReadWriteCreate && sqlite3_db_readonly(m_db, "main") == 1) {
        Database fresh;
        try {
            fresh.open(m_path, m_mode);
            *this = std::move(fresh);
        } catch (const DbError &) {
        }
    }
    execute(QStringLiteral("BEGIN TRANSACTION"));
}

void Database::commit()
{
    execute(QStringLiteral("COMMIT"));
}

void Database::rollback()
{
    if (inTransaction())
        execute(QStringLiteral("ROLLBACK"));
}

bool Database::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

qint64 Database::lastInsertRowId() const
{
    requireOpen("Zeilennummer lesen");
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const
{
    requireOpen("Änderungen zählen");
    return sqlite3_changes(m_db);
}

qint64 Database::totalChanges() const
{
    requireOpen("Änderungen zählen");
    return sqlite3_total_changes64(m_db);
}

int Database::schemaVersion()
{
    const QueryResult r = query(QStringLiteral("PRAGMA schema_version"));
    return r.rowCount() == 1 ? r.fieldAsText(0).toInt() : -1;
}

// --- TransactionGuard ------------------------------------------------------------------------

TransactionGuard::TransactionGuard(Database &db) : m_db(db)
{
    m_db.beginTransaction();
}

TransactionGuard::~TransactionGuard()
{
    if (m_done)
        return;
    try {
        m_db.rollback();
    } catch (const DbError &) {
        // Nothing more can be done here; SQLite rolls back itself when the connection closes.
    }
}

void TransactionGuard::commit()
{
    m_db.commit();
    m_done = true;
}

} // namespace zx
