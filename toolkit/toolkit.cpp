// The toolkit's version, for the programs that report it.
namespace toolkit {
int versionMajor() { return 1; }
} // namespace toolkit
