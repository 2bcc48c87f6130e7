echo off
command/c pwd > where.txt
pause 'strike a key'
C:
cd \tmp\seedgen\m                                                  
cls
exit
