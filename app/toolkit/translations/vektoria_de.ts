<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<!-- The few texts of Qt that the window shows: the names of the keys in the
     shortcuts of its menus.  Everything else it shows is its own German. -->
<context>
    <name>QShortcut</name>
    <message><source>Ctrl</source><translation>Strg</translation></message>
    <message><source>Shift</source><translation>Umschalt</translation></message>
    <message><source>Alt</source><translation>Alt</translation></message>
    <message><source>Meta</source><translation>Meta</translation></message>
    <message><source>Ins</source><translation>Einfg</translation></message>
    <message><source>Del</source><translation>Entf</translation></message>
    <message><source>Backspace</source><translation>Rücktaste</translation></message>
    <message><source>Return</source><translation>Eingabe</translation></message>
    <message><source>Enter</source><translation>Enter</translation></message>
    <message><source>Esc</source><translation>Esc</translation></message>
    <message><source>Tab</source><translation>Tab</translation></message>
    <message><source>Space</source><translation>Leertaste</translation></message>
</context>
</TS>
