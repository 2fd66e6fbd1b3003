// The text-UI library's own answer to --help, for comparing with zdhelp's list of its
// options: the library prints its usage when its application object is made with --help.
#include <final/final.h>

int main(int argc, char* argv[]) {
  finalcut::FApplication app(argc, argv);
  return 0;
}
