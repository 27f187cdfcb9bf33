// The precompiled headers are built as part of a library; this is its one source.
int zxPchAnchor()
{
    return 0;
}
