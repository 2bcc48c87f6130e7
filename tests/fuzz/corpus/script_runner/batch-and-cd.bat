@echo off
cd sub
tool one two
cd ..
cd \no\such\dir
JOB.BAT first "second arg"
missing.bat
echo hello  
cd
pause
cls
rem done
exit
echo after exit
