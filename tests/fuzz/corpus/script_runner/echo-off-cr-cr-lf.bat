echo off
@ECHO OFF 
command/c true
