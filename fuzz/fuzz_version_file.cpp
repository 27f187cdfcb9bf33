// The version file as the maker's server (or whatever answers in its place) sends it: any bytes,
// with any content type.
#include "fuzz_common.h"
#include "update/update_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first line is the content-type header, the rest the body.
    const QByteArray input = zxfuzz::bytes(data, size);
    const qsizetype cut = input.indexOf('\n');
    const QString contentType = cut < 0 ? QString() : QString::fromLatin1(input.left(cut));
    const QByteArray body = cut < 0 ? input : input.mid(cut + 1);

    const QString text = zx::decodeVersionFile(body, contentType);
    const zx::VersionFileContent content = zx::readVersionFile(text);
    if (content.verdict != zx::UpdateVerdict::Failed) {
        // Only a version is ever offered, and it never carries a line break or blanks around it.
        ZX_FUZZ_CHECK(zx::isVersionText(content.version), content.version);
        ZX_FUZZ_CHECK(content.version == zx::trimVersionLine(content.version), content.version);
        ZX_FUZZ_CHECK((content.verdict == zx::UpdateVerdict::Current) == (content.version == zx::programVersion()),
                      content.version);
    }
    const QStringList lines = zx::splitVersionLines(text);
    for (const QString &line : lines)
        ZX_FUZZ_CHECK(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')), line);
    return 0;
}
