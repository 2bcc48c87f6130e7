echo off
command /c sleep 100 
echo never
