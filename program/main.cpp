/*
 * Hands the command line to runProgram() and returns its result.
 */
#include "program/runprogram.h"

int main(int argc, char** argv)
{
    return Orbel::OrbelApp::runProgram(argc, argv);
}
