#!/bin/sh
# Writes two certificates signed by the shared test authority that a client must still refuse:
#   expired.pem / expired-key.pem      for localhost and 127.0.0.1, valid only on 1 January 2020;
#   wrong-host.pem / wrong-host-key.pem for wrong-host.test only.
# usage: make-faulty-certs.sh AUTHORITY_CERT AUTHORITY_KEY OUTPUT_DIRECTORY
set -eu

if [ "$#" -ne 3 ]; then
    echo "usage: $0 AUTHORITY_CERT AUTHORITY_KEY OUTPUT_DIRECTORY" >&2
    exit 2
fi

ca_cert=$1
ca_key=$2
out=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "openssl ca" is the one command that takes arbitrary validity dates.
cat >"$work/ca.cnf" <<CNF
[ca]
default_ca = test
[test]
database = $work/index.txt
new_certs_dir = $work
serial = $work/serial
default_md = sha256
policy = any
copy_extensions = copy
[any]
commonName = supplied
CNF
: >"$work/index.txt"
echo 01 >"$work/serial"

sign() {
    name=$1 subject=$2 names=$3 start=$4 end=$5
    openssl req -new -newkey rsa:2048 -nodes -subj "/CN=$subject" -addext "subjectAltName=$names" \
        -keyout "$out/$name-key.pem" -out "$work/$name.csr" 2>/dev/null
    openssl ca -batch -notext -config "$work/ca.cnf" -cert "$ca_cert" -keyfile "$ca_key" \
        -startdate "$start" -enddate "$end" -in "$work/$name.csr" -out "$out/$name.pem" 2>/dev/null
}

mkdir -p "$out"
sign expired localhost "DNS:localhost,IP:127.0.0.1" 20200101000000Z 20200102000000Z
sign wrong-host wrong-host.test "DNS:wrong-host.test" 20200101000000Z 20991231000000Z
