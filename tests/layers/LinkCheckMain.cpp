// The empty program each library is linked into whole: the link fails when an
// object of the library needs a symbol that no library it links defines.
int main() {
    return 0;
}
