// The launcher: applies a pending software update, then starts the main
// program. Updating arrives with its own issue; until then it starts quorix.

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int, char** argv)
{
    std::string self = argv[0];
    std::string folder = self.substr(0, self.find_last_of('/') + 1);
    std::string program = folder + "quorix";
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    std::perror("_quorix: cannot start quorix");
    return 1;
}
