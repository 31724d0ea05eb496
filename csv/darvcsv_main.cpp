// darvcsv: a database file out to CSV and back.
#include <iostream>
#include <string>
#include <vector>

#include "csv/darvcsv.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  int status = RunDarvcsv(arguments, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
