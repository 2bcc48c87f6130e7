echo off
command/c vi notes.txt
pause 'strike a key'
C:
cd \tmp\seedgen\m                                                  
cls
exit
