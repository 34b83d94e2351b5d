#!/usr/bin/env bash
# The shell check must refuse this: a file name with a space in it would be split into two.
file=$1
rm $file
