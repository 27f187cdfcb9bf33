/*
 * Opens zip archives held in memory through libzip, which is loaded at run time with dlopen
 * instead of being linked. zipLibrary loads the library and resolves the functions it needs once,
 * then caches either the function table or the reason loading failed. Every ZipArchive keeps a
 * pointer to that shared table in its State. open keeps the bytes in State, builds a buffer source
 * over them and opens it read-only with consistency checks. contains and read then look parts up
 * by their UTF-8 name, and the destructor discards the archive.
 */
#include "import/zip_archive.h"

#include <zip.h>

#include <dlfcn.h>

namespace zx::import {

namespace {

// The few libzip functions the import reads with, each with the name and type of the library's.
struct ZipReadLibrary
{
    // Each member is typed with decltype of zip.h's own function, so calls through these pointers
    // are checked against the header's signatures although libzip is never linked.
    decltype(&::zip_source_buffer_create) zip_source_buffer_create = nullptr;
    decltype(&::zip_source_free) zip_source_free = nullptr;
    decltype(&::zip_open_from_source) zip_open_from_source = nullptr;
    decltype(&::zip_discard) zip_discard = nullptr;
    decltype(&::zip_name_locate) zip_name_locate = nullptr;
    decltype(&::zip_stat_init) zip_stat_init = nullptr;
    decltype(&::zip_stat_index) zip_stat_index = nullptr;
    decltype(&::zip_fopen_index) zip_fopen_index = nullptr;
    decltype(&::zip_fread) zip_fread = nullptr;
    decltype(&::zip_fclose) zip_fclose = nullptr;
    decltype(&::zip_error_init) zip_error_init = nullptr;
    decltype(&::zip_error_fini) zip_error_fini = nullptr;
    decltype(&::zip_error_strerror) zip_error_strerror = nullptr;
};

// False when dlsym finds no symbol; in zipLibrary the && chain then stops at the first missing
// function and leaves the rest null.
template <typename F> bool resolve(void *handle, const char *name, F *out)
{
    *out = reinterpret_cast<F>(::dlsym(handle, name));
    return *out != nullptr;
}

// Opened once for the rest of the run; null when libzip or one of its functions is missing.
const ZipReadLibrary *zipLibrary(QString *error)
{
    // The lambda runs only once. A failure is cached as well, so later calls report the same
    // reason without trying to load again. An empty text in the pair marks success.
    static const std::pair<ZipReadLibrary, QString> loaded = [] {
        ZipReadLibrary z;
        // RTLD_NOW binds every symbol while loading, so a library with unresolvable symbols fails
        // here and not in the middle of an import. RTLD_LOCAL keeps its symbols out of the global
        // namespace.
        void *h = ::dlopen("libzip.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!h)
            return std::make_pair(z, QStringLiteral("Die Bibliothek libzip.so.4 kann nicht geladen werden: %1")
                                         .arg(QString::fromLocal8Bit(::dlerror())));
        const bool complete =
            resolve(h, "zip_source_buffer_create", &z.zip_source_buffer_create) &&
            resolve(h, "zip_source_free", &z.zip_source_free) &&
            resolve(h, "zip_open_from_source", &z.zip_open_from_source) && resolve(h, "zip_discard", &z.zip_discard) &&
            resolve(h, "zip_name_locate", &z.zip_name_locate) && resolve(h, "zip_stat_init", &z.zip_stat_init) &&
            resolve(h, "zip_stat_index", &z.zip_stat_index) && resolve(h, "zip_fopen_index", &z.zip_fopen_index) &&
            resolve(h, "zip_fread", &z.zip_fread) && resolve(h, "zip_fclose", &z.zip_fclose) &&
            resolve(h, "zip_error_init", &z.zip_error_init) && resolve(h, "zip_error_fini", &z.zip_error_fini) &&
            resolve(h, "zip_error_strerror", &z.zip_error_strerror);
        return std::make_pair(z, complete ? QString()
                                          : QStringLiteral("Der Bibliothek libzip.so.4 fehlen benötigte Funktionen."));
    }();
    if (!loaded.second.isEmpty()) {
        if (error)
            *error = loaded.second;
        return nullptr;
    }
    return &loaded.first;
}

QString damaged()
{
    return QStringLiteral("Die Datei ist beschädigt oder keine Arbeitsmappe (kein gültiges ZIP-Archiv).");
}

} // namespace

struct ZipArchive::State
{
    // Points to the static table in zipLibrary, which outlives every archive.
    const ZipReadLibrary *lib = nullptr;
    QByteArray bytes; // libzip reads from this buffer until the archive is discarded
    // Stays null until zip_open_from_source succeeds; the destructor checks it.
    zip_t *archive = nullptr;
};

ZipArchive::~ZipArchive()
{
    if (m_state && m_state->archive)
        m_state->lib->zip_discard(m_state->archive);
}

std::unique_ptr<ZipArchive> ZipArchive::open(const QByteArray &bytes, QString *error)
{
    const ZipReadLibrary *lib = zipLibrary(error);
    if (!lib)
        return nullptr;
    std::unique_ptr<ZipArchive> a(new ZipArchive);
    a->m_state = std::make_unique<State>();
    a->m_state->lib = lib;
    // Kept in State so that the buffer libzip reads from lives exactly as long as the archive.
    a->m_state->bytes = bytes;
    zip_error_t ze;
    lib->zip_error_init(&ze);
    // The freep argument 0 leaves the buffer with State; libzip only reads it.
    zip_source_t *src =
        lib->zip_source_buffer_create(a->m_state->bytes.constData(), zip_uint64_t(a->m_state->bytes.size()), 0, &ze);
    if (!src) {
        lib->zip_error_fini(&ze);
        if (error)
            *error = damaged();
        return nullptr;
    }
    // ZIP_CHECKCONS makes libzip check the archive's consistency while opening, so a damaged
    // directory fails here. On failure the source is still ours to free; on success the archive
    // owns it and zip_discard releases it.
    zip_t *z = lib->zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
    if (!z) {
        // The detail text is taken before zip_error_fini releases the error.
        const QString detail = QString::fromLocal8Bit(lib->zip_error_strerror(&ze));
        lib->zip_error_fini(&ze);
        lib->zip_source_free(src);
        if (error)
            *error = damaged() + QLatin1Char('\n') + detail;
        return nullptr;
    }
    lib->zip_error_fini(&ze);
    a->m_state->archive = z;
    return a;
}

bool ZipArchive::contains(const QString &name) const
{
    // Flags 0 ask for an exact name match; a negative index means the part is absent.
    return m_state->lib->zip_name_locate(m_state->archive, name.toUtf8().constData(), 0) >= 0;
}

bool ZipArchive::read(const QString &name, QByteArray *out, qint64 limit, QString *error) const
{
    const ZipReadLibrary *lib = m_state->lib;
    const auto failWith = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const zip_int64_t index = lib->zip_name_locate(m_state->archive, name.toUtf8().constData(), 0);
    if (index < 0)
        return failWith(QStringLiteral("Der Arbeitsmappe fehlt der Teil \"%1\"; die Datei ist beschädigt.").arg(name));
    zip_stat_t st;
    lib->zip_stat_init(&st);
    if (lib->zip_stat_index(m_state->archive, zip_uint64_t(index), 0, &st) != 0)
        return failWith(damaged());
    const QString tooLarge =
        QStringLiteral("Der Teil \"%1\" der Arbeitsmappe ist entpackt zu groß zum Importieren.").arg(name);
    // The directory's size is checked first so that an oversized part is refused before anything
    // is unpacked. When no size is recorded, only the check inside the loop applies.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(limit))
        return failWith(tooLarge);
    zip_file_t *f = lib->zip_fopen_index(m_state->archive, zip_uint64_t(index), 0);
    if (!f)
        return failWith(damaged());
    QByteArray data;
    if (st.valid & ZIP_STAT_SIZE)
        data.reserve(qsizetype(st.size));
    char chunk[65536];
    bool ok = true;
    for (;;) {
        const zip_int64_t n = lib->zip_fread(f, chunk, sizeof chunk);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        // The size in the directory may lie; the limit holds for what really comes out.
        if (data.size() + n > limit) {
            lib->zip_fclose(f);
            return failWith(tooLarge);
        }
        data.append(chunk, qsizetype(n));
    }
    // An error from closing counts as damage, just like an error from reading.
    if (lib->zip_fclose(f) != 0 || !ok)
        return failWith(damaged());
    *out = std::move(data);
    return true;
}

} // namespace zx::import
