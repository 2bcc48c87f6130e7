@@echo off
cd sub
tool one two
