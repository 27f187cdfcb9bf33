#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The thin layer through which both programs talk to SQLite. Statement text and text values go to
// SQLite as Windows-1252 bytes and come back through the same code page (codepage.h).
namespace zx {

// The one error type of the data access layer: the step that failed and SQLite's message.
class DbError : public std::runtime_error
{
public:
    DbError(const QString &step, const QString &reason, int code = 0);

    QString step() const { return m_step; }
    QString reason() const { return m_reason; }
    int code() const { return m_code; } // SQLite's result code, 0 when the layer itself refused
    // "<step>: <reason>"
    QString message() const;

private:
    QString m_step;
    QString m_reason;
    int m_code;
};

// A query's rows, read whole into memory. The current row starts at the first row.
class QueryResult
{
public:
    QueryResult() = default;

    int rowCount() const { return int(m_rows); }
    int columnCount() const { return int(m_names.size()); }
    QStringList columnNames() const { return m_names; }

    bool atEnd() const { return m_current >= m_rows; }
    void next();
    // Back to the first row.
    void first() { m_current = 0; }

    // Position of a column, the name compared case-insensitively. Throws for an unknown name and
    // for any name when the result has no rows, so check rowCount() or atEnd() first.
    int fieldIndex(const QString &name) const;

    // The current row's value as text: NULL gives the empty text; a column declared INTEGER gives
    // its decimal digits; other columns the stored text. A computed column (no declared type)
    // takes its kind from its value in the first row. Throws at end or for a bad index.
    QString fieldAsText(int index) const;
    bool isNull(int index) const;

    // fieldAsText(fieldIndex(name)).
    QString text(const QString &name) const { return fieldAsText(fieldIndex(name)); }

private:
    friend class Database;
    void checkCell(int index) const;

    QStringList m_names;
    std::vector<QString> m_cells; // row-major
    std::vector<bool> m_nulls;
    qsizetype m_rows = 0;
    qsizetype m_current = 0;
};

// The current row of a query that is being walked (Database::forEachRow): the same text rules as
// QueryResult, each value converted only when it is asked for. Valid only inside the call.
class QueryRow
{
public:
    int columnCount() const;
    // Position of a column, the name compared case-insensitively. Throws for an unknown name.
    int fieldIndex(const QString &name) const;
    QString fieldAsText(int index) const;
    bool isNull(int index) const;
    QString text(const QString &name) const { return fieldAsText(fieldIndex(name)); }
    // The value's bytes as SQLite gives them (the stored Windows-1252 text; digits for a number),
    // and its SQLite type: for readers that compare values or decode many rows into one buffer.
    // The view lasts until the walk moves on.
    QByteArrayView rawBytes(int index) const;
    int rawType(int index) const;
    // Whether fieldAsText() gives the column's value as an integer's digits.
    bool isIntegerKind(int index) const;

private:
    friend class Database;
    QueryRow(sqlite3_stmt *stmt, const QStringList &names, const std::vector<char> &integerKind)
        : m_stmt(stmt), m_names(names), m_integerKind(integerKind)
    {
    }
    void checkIndex(int index) const;
    sqlite3_stmt *m_stmt;
    const QStringList &m_names;
    const std::vector<char> &m_integerKind;
};

// How long a statement waits for another connection's lock before it fails.
inline constexpr int kBusyTimeoutMs = 2000;

// One connection to one database file. Non-copyable, movable. A statement that meets a lock
// waits up to kBusyTimeoutMs for it, then fails.
//
// Parameters are bound in order to the statement's "?" placeholders:
//   QString (also a null or empty one) -> text in Windows-1252
//   invalid QVariant (QVariant()) or a null pointer value -> NULL
//   bool and integer types -> integer; double and float -> double; QByteArray -> blob
// Anything else throws.
class Database
{
public:
    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    Database(Database &&other) noexcept;
    Database &operator=(Database &&other) noexcept;

    enum class OpenMode { ReadWriteCreate, ReadOnly };
    // Opens the file, creating an empty database when it is missing; the path goes to SQLite in
    // UTF-8. A file that exists but is not an SQLite database is refused here (and left untouched),
    // not at the first statement. An open connection is closed first. Throws on failure.
    // ReadOnly neither creates nor writes: a missing file throws, and so does every write.
    void open(const QString &path, OpenMode mode = OpenMode::ReadWriteCreate);
    // Rolls back an open transaction and closes. Safe when not open.
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }

    // Runs one statement that returns no rows; anything but completion throws.
    void execute(const QString &sql, const QVariantList &params = {});
    // Runs one statement and copies all its rows into memory.
    QueryResult query(const QString &sql, const QVariantList &params = {});
    // Runs one statement and hands its rows to `visit` one by one, keeping none: for long
    // results of which only a part is kept. Exceptions from `visit` pass through.
    void forEachRow(const QString &sql, const QVariantList &params, const std::function<void(const QueryRow &)> &visit);

    // True when the schema catalogue holds a table of that name, compared case-insensitively.
    bool tableExists(const QString &name);

    // Caps the pages this connection keeps in memory. A connection that only walks tables once
    // (a scan reads every page a single time) gains nothing from a cache, and each page of cache is
    // fresh memory to touch.
    void limitPageCache(int kibibytes);

    // A second begin while a transaction is open throws. rollback() without a transaction does nothing.
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    qint64 lastInsertRowId() const;
    int changes() const; // rows changed by the last INSERT, UPDATE or DELETE
    // Rows this connection has changed since it was opened.
    qint64 totalChanges() const;
    // The file's schema counter: it moves with every table or column created, changed or dropped.
    int schemaVersion();

    sqlite3 *handle() const { return m_db; }

private:
    struct Statement;
    void requireOpen(const char *step) const;
    [[noreturn]] void fail(const QString &step, int code) const;
    Statement prepare(const QString &sql, const QVariantList &params);

    sqlite3 *m_db = nullptr;
    QString m_path;
    OpenMode m_mode = OpenMode::ReadWriteCreate;
};

// Rolls back on destruction unless commit() was called. Begins on construction (throws like
// Database::beginTransaction).
class TransactionGuard
{
public:
    explicit TransactionGuard(Database &db);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    void commit();

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace zx
